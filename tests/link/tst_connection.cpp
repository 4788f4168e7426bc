// Finding the unit, the firmware gate, the edition, the port and baud lists and the identity
// queries, against a scripted unit on a fake port list.
#include <map>
#include <string>
#include <vector>

#include <QtTest>

#include "link/command_channel.h"
#include "link/command_log.h"
#include "link/connection.h"
#include "link/link_panel.h"
#include "link/reply_area.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

using namespace kvr;
using namespace kvr::test;

namespace {

const QString kNoUnit =
    "No KVR-4100 Connected - Check Connections and Power, then Restart this Program";
const QString kDemoTail =
    "This program will now run in demo mode without sending commands to the KVR-4100.";

// "port command" per line, so a failure shows where each command went.
QStringList portLines(const ScriptedUnit& unit) {
    // A command written while no port is bound is recorded under port -1.
    QStringList list;
    for (const auto& [port, line] : unit.portTranscript) {
        list << QString::number(port) + " " + QString::fromStdString(line);
    }
    return list;
}

// Per port, what it answers to "ver?" and after how many ticks; ports not named stay silent.
using Answers = QMap<int, QPair<int, QString>>;

// The declaration order is the build order: the port needs the clock, the unit the port, the
// connection the channel, panel and dialogs, and the two subscriptions need the objects whose
// signals they join. Destruction runs backwards, so a subscription goes before its signal. Nothing
// is opened or authorized here; that is left to ScanPorts. A unitPort of -1 puts the unit on no
// port of the list.
struct Rig {
    explicit Rig(std::vector<std::string> names = {"ttyA"}, int unitPort = 0)
        : port(clock, std::move(names)), unit(port, unitPort) {}

    FakeClock clock;
    FakePort port;
    ScriptedUnit unit;
    FakeDialogs dialogs;
    LinkPanel panel;
    CommandChannel channel{port, clock};
    Subscription shown = showInReplyArea(channel.replyAreaText, panel.RxText);
    Connection connection{channel, panel, dialogs};
    // Holds the last edition that editionFound reported. It also starts as false, so a test that
    // expects false proves a report only if it makes the flag true beforehand.
    bool kestrelSummit = false;
    Subscription edition =
        connection.editionFound.connect([this](bool summit) { kestrelSummit = summit; });

    // Drops what the scan recorded, so later checks see only the step under test. The panel, the
    // bound port and the channel's authorization stay as the scan left them.
    void forget() {
        unit.clearTranscript();
        port.events.clear();
        dialogs.messages.clear();
    }
};

}  // namespace

// Every test but baudOpen_appliesDefaultRow begins with ScanPorts on its own Rig, because what
// picking a port, changing the baud rate or pressing a button does depends on the state the scan
// leaves behind.
class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void scanThreePorts_findsUnitAndQueriesItAgain_data();
    void scanThreePorts_findsUnitAndQueriesItAgain();
    void scanSilentPortsBeforeUnit_waitsOneTimeOutForAll_data();
    void scanSilentPortsBeforeUnit_waitsOneTimeOutForAll();
    void scanAnswersInAnyOrder_firstUnitInListWins_data();
    void scanAnswersInAnyOrder_firstUnitInListWins();
    void scanLog_eachPortInListOrder();
    void scanFirmwareNumber_decidesDemoMode_data();
    void scanFirmwareNumber_decidesDemoMode();
    void scanAnswerWithoutLeadingKvr_isNoUnit_data();
    void scanAnswerWithoutLeadingKvr_isNoUnit();
    void scanModelAnswer_setsEdition_data();
    void scanModelAnswer_setsEdition();
    void scanWithoutAnyPort_showsNoneAndDemoMode();
    void pickPortAfterFailedScan_doesNothing();
    void pickSilentPort_entersDemoModeNotConnected();
    void pickPortThatWillNotOpen_showsFalseWithoutMessage();
    void openFailure_saysWhyInMessageAndRxText_data();
    void openFailure_saysWhyInMessageAndRxText();
    void namedPortRefused_saidOnceWhereverTheScanEnds_data();
    void namedPortRefused_saidOnceWhereverTheScanEnds();
    void linkLost_showsFalseUntilReconnectReopens();
    void portChangeInvalidIndex_showsMessageAndKeepsPortClosed_data();
    void portChangeInvalidIndex_showsMessageAndKeepsPortClosed();
    void baudOpen_appliesDefaultRow();
    void baudChangeWhileConnected_resetsAtNewRateOnly_data();
    void baudChangeWhileConnected_resetsAtNewRateOnly();
    void reconnectWithUnitOff_triesEveryPortThenDemoMode();
    void identityButton_clearsRxTextThenShowsAnswerEvenInDemoMode_data();
    void identityButton_clearsRxTextThenShowsAnswerEvenInDemoMode();
};

void TestConnection::scanThreePorts_findsUnitAndQueriesItAgain_data() {
    QTest::addColumn<int>("unitPort");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QStringList>("expected");

    // The transcript has two phases. First each port that opens is asked "ver?" in list order;
    // then the chosen port alone is asked "ver?" again for the firmware gate and "Model?" for the
    // edition.
    QTest::newRow("ports 0 and 1 open but stay silent")
        << 2 << QList<int>{} << QStringList{"0 ver?", "1 ver?", "2 ver?", "2 ver?", "2 Model?"};
    // A port that refuses to open gets no query and does not stop the scan, but it keeps its place
    // in the numbering, so the unit is still port 2.
    QTest::newRow("port 0 will not open")
        << 2 << QList<int>{0} << QStringList{"1 ver?", "2 ver?", "2 ver?", "2 Model?"};
    // The ports after the unit are asked at the same time, and not waited for.
    QTest::newRow("unit on the first port")
        << 0 << QList<int>{} << QStringList{"0 ver?", "1 ver?", "2 ver?", "0 ver?", "0 Model?"};
}

void TestConnection::scanThreePorts_findsUnitAndQueriesItAgain() {
    QFETCH(int, unitPort);
    QFETCH(QList<int>, refused);
    QFETCH(QStringList, expected);

    Rig rig({"ttyA", "ttyB", "ttyC"}, unitPort);
    // The refusals have to be in place before the scan, which opens the ports.
    rig.port.refuseOpen.insert(refused.begin(), refused.end());
    int focusRequests = 0;
    auto focus = rig.panel.TxText.focusRequested.connect([&] { ++focusRequests; });

    rig.connection.ScanPorts();

    QCOMPARE(portLines(rig.unit), expected);
    QStringList atUnit;
    // Keeps only the commands sent to the unit's own port. Whatever the other ports do, the unit
    // must hear the same three.
    for (const auto& [port, line] : rig.unit.portTranscript) {
        if (port == unitPort) {
            atUnit << qs(line);
        }
    }
    QCOMPARE(atUnit, (QStringList{"ver?", "ver?", "Model?"}));
    QCOMPARE(qsList(rig.panel.PortPopup.rows()), (QStringList{"0  ttyA", "1  ttyB", "2  ttyC"}));
    QCOMPARE(rig.panel.PortPopup.selected(), unitPort);
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    QVERIFY(rig.channel.Authorized());
    QVERIFY(rig.port.isOpen());
    QCOMPARE(rig.port.boundIndex, unitPort);
    QVERIFY(rig.kestrelSummit);
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{});
    QCOMPARE(focusRequests, 1);
    // The reply area ends up with the answer to the last query, "Model?", complete with its OK
    // line.
    QCOMPARE(qs(rig.panel.RxText.text()), QString("KVR-4100 Kestrel Summit\r\nOK\r\n"));
    // Listing the system's ports takes a while; reopening the found port uses the scan's list.
    QCOMPARE(rig.port.listings, 1);
}

void TestConnection::scanSilentPortsBeforeUnit_waitsOneTimeOutForAll_data() {
    QTest::addColumn<int>("silentPorts");

    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
    QTest::newRow("eight") << 8;
}

void TestConnection::scanSilentPortsBeforeUnit_waitsOneTimeOutForAll() {
    QFETCH(int, silentPorts);

    std::vector<std::string> names;
    QStringList expected;
    // Builds silentPorts + 1 names with the unit on the last one. For one silent port the full
    // transcript is "0 ver?", "1 ver?", "1 ver?", "1 Model?".
    for (int i = 0; i <= silentPorts; ++i) {
        names.push_back("tty" + std::to_string(i));
        expected << QString::number(i) + " ver?";
    }
    expected << QString::number(silentPorts) + " ver?" << QString::number(silentPorts) + " Model?";
    Rig rig(names, silentPorts);
    const auto start = rig.clock.now();

    rig.connection.ScanPorts();

    // Every port is asked before any answer is waited for, so the silent ones time out together.
    QCOMPARE(portLines(rig.unit), expected);
    // The fake clock moves only while something waits, so this is the total waiting time of the
    // scan. Waiting for eight silent ports one after another would take eight time-outs and break
    // the upper bound; the shared wait takes one.
    const double ticks = rig.clock.elapsedTicksSince(start);
    // Within a tick: a wait is rounded up to whole milliseconds.
    QVERIFY2(ticks <= CommandChannel::kSendCmdWOAuthTimeoutTicks + 1,
             qPrintable(QString::number(ticks)));
    // The lower bound applies only if there is a silent port. With none, the unit answers at once
    // and there is no time-out to wait for.
    QVERIFY2(silentPorts == 0 || ticks >= CommandChannel::kSendCmdWOAuthTimeoutTicks - 1,
             qPrintable(QString::number(ticks)));
    QCOMPARE(rig.panel.PortPopup.selected(), silentPorts);
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
}

void TestConnection::scanAnswersInAnyOrder_firstUnitInListWins_data() {
    QTest::addColumn<int>("portCount");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("decidedAfterTicks");
    // The chosen port goes on open into the session; one whose answer never ended is opened anew.
    QTest::addColumn<bool>("handedOver");

    const QString unit = "KVR-4100 v1.30\r\nOK\r\n";
    // Port 1 answers as a unit at tick 0, but port 0 stands earlier in the list and may still be
    // one. The scan holds back until port 0 answers at tick 40, and then port 0 wins.
    QTest::newRow("a later unit answers first: the earlier one is waited for and wins")
        << 2 << Answers{{0, {40, unit}}, {1, {0, unit}}} << 0 << 40 << true;
    // Port 0 is first in the list, so its answer at tick 10 settles the matter. Waiting for the
    // two silent ports would have taken until tick 60.
    QTest::newRow("an earlier unit answers: the silent ports after it are not waited for")
        << 3 << Answers{{0, {10, unit}}} << 0 << 10 << true;
    // Port 0's plain "OK" at tick 20 rules it out. Port 1's answer has been in since tick 5, so
    // the decision falls at 20 and not at the time-out.
    QTest::newRow("an earlier port answers otherwise: the next unit wins at once")
        << 3 << Answers{{0, {20, "OK\r\n"}}, {1, {5, unit}}} << 1 << 20 << true;
    // A port left out of the map stays silent, so port 0 is given up only at the time-out, tick
    // 60. Ports 1 and 2 both answered at tick 0, and the earlier of them wins.
    QTest::newRow("an earlier port is silent: the next unit wins at its time-out")
        << 3 << Answers{{1, {0, unit}}, {2, {0, unit}}} << 1 << 60 << true;
    // Without the closing OK line the answer counts as unfinished, so the scan waits for the rest
    // until tick 60. It then accepts the text it has, because that begins with KVR, but this port
    // is closed and opened anew.
    QTest::newRow("an earlier unit's answer is cut short: it still wins at its time-out")
        << 2 << Answers{{0, {0, "KVR-4100 v1.30"}}, {1, {0, unit}}} << 0 << 60 << false;
}

void TestConnection::scanAnswersInAnyOrder_firstUnitInListWins() {
    QFETCH(int, portCount);
    QFETCH(Answers, answers);
    QFETCH(int, chosen);
    QFETCH(int, decidedAfterTicks);
    QFETCH(bool, handedOver);

    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(portCount));
    for (int i = 0; i < portCount; ++i) {
        names.push_back("tty" + std::to_string(i));
    }
    // The handler set below takes the place of the scripted unit's, so the unit hears nothing in
    // this test and its transcript stays empty. The commands are collected per port in `received`
    // instead.
    Rig rig(names, chosen);
    std::map<int, QStringList> received;
    Clock::Duration decidedAt{};
    rig.port.onWrite = [&](int port, std::string_view bytes) {
        // Cuts off the CR that ends each command.
        const QString line = qs(std::string(bytes)).chopped(1);
        received[port] << line;
        // While the scan only probes, the port itself does not count as open. It is open once a
        // port has been chosen, which tells the second "ver?" from the first.
        if (rig.port.isOpen()) {
            // The firmware gate on the chosen port: the scan has decided.
            if (decidedAt == Clock::Duration{}) {
                // A zero duration means not yet recorded, so only the first write on the open port
                // is timed and the later "Model?" leaves the value alone.
                decidedAt = rig.clock.now();
            }
            // The chosen port answers in full and at once here, even in the row where its first
            // answer was cut short, so the session phase adds no waiting of its own.
            rig.port.feedWriter(line == "ver?" ? "KVR-4100 v1.30\r\nOK\r\n" : "OK\r\n");
        } else if (answers.contains(port)) {
            const auto [ticks, text] = answers.value(port);
            rig.port.feedWriterAfter(ticks * Clock::kTick, text.toStdString());
        }
    };
    const auto start = rig.clock.now();

    rig.connection.ScanPorts();

    QCOMPARE(rig.panel.PortPopup.selected(), chosen);
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    // The cast drops the fraction of a tick that rounding a wait up to whole milliseconds can add.
    QCOMPARE(static_cast<int>((decidedAt - start) / Clock::kTick), decidedAfterTicks);
    // The ports not chosen got the query alone, and each port the scan opened was closed, but the
    // chosen one when it went on open into the session.
    for (int i = 0; i < portCount; ++i) {
        const QStringList expected =
            i == chosen ? QStringList{"ver?", "ver?", "Model?"} : QStringList{"ver?"};
        QCOMPARE(received[i], expected);
        const bool keptOpen = i == chosen && handedOver;
        const QStringList events = qsList(rig.port.events);
        // A probed port is either handed over to the session or closed. In the cut-short row the
        // chosen port is closed like the others, although it is the one selected.
        QCOMPARE(events.contains("probe hand over " + QString::number(i)), keptOpen);
        QCOMPARE(events.contains("probe close " + QString::number(i)), !keptOpen);
    }
}

void TestConnection::scanLog_eachPortInListOrder() {
    // A port that answers otherwise after a while, the unit answering at once, a silent port.
    Rig rig({"ttyA", "ttyB", "ttyC"}, 1);
    // The wrapper adds a late, foreign answer on port 0 and still passes each write on, so the
    // scripted unit on port 1 answers as usual.
    const auto unitHears = rig.port.onWrite;
    rig.port.onWrite = [&](int port, std::string_view bytes) {
        if (port == 0) {
            rig.port.feedWriterAfter(10 * Clock::kTick, "OK\r\n");
        }
        unitHears(port, bytes);
    };
    // The log has to exist before the scan starts, or it would miss the probes.
    CommandLog log(rig.channel, rig.clock.now());

    rig.connection.ScanPorts();

    QStringList lines;
    for (std::size_t i = 0; i < log.size(); ++i) {
        lines << qs(std::string(directionText(log.entry(i).kind))) + " " +
                     qs(shownText(log.entry(i)));
    }
    // Port 1 answers at once and port 0 only after 10 ticks, yet the entries are grouped by port
    // in list order and not by arrival. Port 2 gets a note in place of a reply or time-out, since
    // the scan ended without waiting for it. The last four entries are the firmware gate and the
    // edition query on port 1.
    QCOMPARE(lines, (QStringList{
                        "Note Port 0  ttyA",
                        "Sent ver?\\r",
                        "Reply OK\\r\\n",
                        "Note Port 1  ttyB",
                        "Sent ver?\\r",
                        "Reply KVR-4100 v1.30\\r\\nOK\\r\\n",
                        "Note Port 2  ttyC",
                        "Sent ver?\\r",
                        "Note Not waited for: the KVR-4100 answered on an earlier port",
                        "Sent ver?\\r",
                        "Reply KVR-4100 v1.30\\r\\nOK\\r\\n",
                        "Sent Model?\\r",
                        "Reply KVR-4100 Kestrel Summit\\r\\nOK\\r\\n",
                    }));
}

void TestConnection::scanFirmwareNumber_decidesDemoMode_data() {
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("versionReply");  // empty: the unit's usual answer for `firmware`
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QStringList>("messages");

    const QString oldFirmware =
        "\n\nThis program requires a later KVR-4100 firmware version.\n"
        "Please update the KVR-4100 firmware.\n\n" +
        kDemoTail;
    const QString newFirmware =
        "\n\nThis KVR-4100 requires a later KVR-4100 Desktop version.\n"
        "Please update the KVR-4100 Desktop application.\n\n" +
        kDemoTail;

    // The two digits at the 13th and 14th character of the answer are the number that is checked:
    // in "KVR-4100 v1.28" they are 28. Both ends of the range 28 to 32 are accepted, and the rows
    // for 27 and 33 sit just outside it.
    QTest::newRow("28 oldest supported") << 28 << QString() << true << QStringList{};
    QTest::newRow("30") << 30 << QString() << true << QStringList{};
    QTest::newRow("32 newest supported") << 32 << QString() << true << QStringList{};
    QTest::newRow("27 too old") << 27 << QString() << false
                                << QStringList{"KVR-4100 v1.27" + oldFirmware};
    QTest::newRow("33 too new") << 33 << QString() << false
                                << QStringList{"KVR-4100 v1.33" + newFirmware};
    // The message quotes at most the first 14 characters of the answer. This one has only 9, so it
    // is quoted whole, line ends included.
    QTest::newRow("answer shorter than 14 characters")
        << 0 << "KVR\r\nOK\r\n"
        << false << QStringList{"KVR\r\nOK\r\n" + oldFirmware};
    // Characters that are not digits count as too old, not as too new, so the user is told to
    // update the firmware.
    QTest::newRow("no digits at 13 and 14") << 0 << "KVR-4100 v1.xy\r\nOK\r\n"
                                            << false << QStringList{"KVR-4100 v1.xy" + oldFirmware};
}

void TestConnection::scanFirmwareNumber_decidesDemoMode() {
    QFETCH(int, firmware);
    QFETCH(QString, versionReply);
    QFETCH(bool, authorized);
    QFETCH(QStringList, messages);

    Rig rig;
    rig.unit.setFirmware(firmware);
    // An empty versionReply leaves in place the answer that setFirmware prepared.
    if (!versionReply.isEmpty()) {
        rig.unit.replies["ver?"] = versionReply.toStdString();
    }
    int repaints = 0;
    auto repaint = rig.panel.Connected_Text.repaintRequested.connect([&] { ++repaints; });

    rig.connection.ScanPorts();

    QCOMPARE(rig.channel.Authorized(), authorized);
    QCOMPARE(qsList(rig.dialogs.messages), messages);
    // The label tells whether a unit was found, not whether its firmware is accepted, so it reads
    // "True" in demo mode too.
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    // The label must be on screen before the message box holds the window.
    QCOMPARE(repaints, authorized ? 0 : 1);
    // "Model?" is sent even when the firmware was refused, so the edition is known in demo mode as
    // well.
    QCOMPARE(qsList(rig.unit.transcript), (QStringList{"ver?", "ver?", "Model?"}));
}

void TestConnection::scanAnswerWithoutLeadingKvr_isNoUnit_data() {
    QTest::addColumn<QString>("versionReply");  // empty: no answer at all

    // The answer has to begin with KVR at its very first character; a single space before it is
    // enough to rule the port out.
    QTest::newRow("stray character before KVR") << " KVR-4100 v1.30\r\nOK\r\n";
    QTest::newRow("KVR later in the answer") << "OK\r\nKVR-4100 v1.30\r\nOK\r\n";
    QTest::newRow("error reply") << "ER 01\r\n";
    QTest::newRow("another device's OK") << "OK\r\n";
    QTest::newRow("silent") << QString();
}

void TestConnection::scanAnswerWithoutLeadingKvr_isNoUnit() {
    QFETCH(QString, versionReply);

    Rig rig({"ttyA", "ttyB"}, 0);
    if (versionReply.isEmpty()) {
        rig.unit.silentFor.insert("ver?");
    } else {
        rig.unit.replies["ver?"] = versionReply.toStdString();
    }

    rig.connection.ScanPorts();

    // With no unit found there is no second "ver?", because no port was chosen for the firmware
    // gate. "Model?" is still sent, to the last port of the list, which the failed scan leaves
    // bound.
    QCOMPARE(portLines(rig.unit), (QStringList{"0 ver?", "1 ver?", "1 Model?"}));
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{kNoUnit});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    QVERIFY(!rig.channel.Authorized());
    // The last row is selected, which changes nothing because the label already reads "False".
    QCOMPARE(rig.panel.PortPopup.selected(), 1);
    QCOMPARE(rig.port.boundIndex, 1);
}

void TestConnection::scanModelAnswer_setsEdition_data() {
    QTest::addColumn<QString>("modelReply");  // empty: no answer at all
    QTest::addColumn<bool>("summit");

    QTest::newRow("Summit edition") << "KVR-4100 Kestrel Summit\r\nOK\r\n" << true;
    // Here the word stands at position 0, where a search result mistaken for a truth value would
    // read as not found.
    QTest::newRow("Summit first") << "Summit\r\nOK\r\n" << true;
    QTest::newRow("Kestrel edition") << "KVR-4100 Kestrel\r\nOK\r\n" << false;
    QTest::newRow("error reply") << "ER\r\n" << false;
    QTest::newRow("no answer") << QString() << false;
}

void TestConnection::scanModelAnswer_setsEdition() {
    QFETCH(QString, modelReply);
    QFETCH(bool, summit);

    Rig rig;
    // The flag starts as the opposite of the expected value, so it comes out right only if the
    // scan reports an edition, even when "Model?" gets no answer.
    rig.kestrelSummit = !summit;
    if (modelReply.isEmpty()) {
        rig.unit.silentFor.insert("Model?");
    } else {
        rig.unit.replies["Model?"] = modelReply.toStdString();
    }

    rig.connection.ScanPorts();

    QCOMPARE(rig.kestrelSummit, summit);
    // A unit that gives no usable model answer still passes, since only the firmware number
    // decides about demo mode.
    QVERIFY(rig.channel.Authorized());
}

void TestConnection::scanWithoutAnyPort_showsNoneAndDemoMode() {
    Rig rig({}, 0);

    rig.connection.ScanPorts();

    // The word "none" is only a row to read; nothing is selected, so the selection stays at -1.
    QCOMPARE(qsList(rig.panel.PortPopup.rows()), QStringList{"none"});
    QCOMPARE(rig.panel.PortPopup.selected(), -1);
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{kNoUnit});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    QVERIFY(!rig.channel.Authorized());
    // "Model?" is still written, to no port at all.
    QCOMPARE(portLines(rig.unit), QStringList{"-1 Model?"});
    QVERIFY(!rig.kestrelSummit);
}

void TestConnection::pickPortAfterFailedScan_doesNothing() {
    Rig rig({"ttyA", "ttyB", "ttyC"}, 2);
    rig.unit.poweredOff = true;
    rig.connection.ScanPorts();
    // The unit is powered up again after the failed scan, so it would answer if picking a port
    // sent anything.
    rig.unit.poweredOff = false;
    rig.forget();

    // Row 2 is already selected after the failed scan, while row 0 is a real change. Neither
    // touches the port as long as the label reads "False"; only the Connect button starts a new
    // attempt.
    rig.panel.PortPopup.select(2);
    rig.panel.PortPopup.select(0);

    QCOMPARE(qsList(rig.port.events), QStringList{});
    QCOMPARE(portLines(rig.unit), QStringList{});
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    QVERIFY(!rig.channel.Authorized());
}

void TestConnection::pickSilentPort_entersDemoModeNotConnected() {
    Rig rig({"ttyA", "ttyB", "ttyC"}, 2);
    rig.connection.ScanPorts();
    rig.forget();
    const auto start = rig.clock.now();

    rig.panel.PortPopup.select(0);

    // The working port is given up before the new one is tried, so a failed pick does not fall
    // back to the unit on port 2.
    QCOMPARE(qsList(rig.port.events), (QStringList{"close", "flush", "open 0"}));
    // The edition is not asked for once the firmware gate has had no answer.
    QCOMPARE(portLines(rig.unit), QStringList{"0 ver?"});
    // The firmware gate waits the long time-out of SendCommand.
    QVERIFY(rig.clock.elapsedTicksSince(start) >= 300);
    QCOMPARE(rig.panel.PortPopup.selected(), 0);
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    QVERIFY(!rig.channel.Authorized());
    QCOMPARE(qsList(rig.dialogs.messages),
             QStringList{"Not connected to a KVR-4100\n\n \n\nThis program will now run in demo "
                         "mode."});
}

void TestConnection::pickPortThatWillNotOpen_showsFalseWithoutMessage() {
    Rig rig({"ttyA", "ttyB", "ttyC"}, 2);
    rig.connection.ScanPorts();
    // The refusal is set only after the scan, so all three ports opened during it and just the
    // pick meets a closed door.
    rig.port.refuseOpen.insert(1);
    rig.forget();

    rig.panel.PortPopup.select(1);

    QCOMPARE(qsList(rig.port.events), (QStringList{"close", "flush", "open failed 1"}));
    QCOMPARE(portLines(rig.unit), QStringList{});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    // The fake has no reason recorded for this refusal, so there is nothing to explain and the
    // label alone changes. With a reason in openFailures, the same pick shows a message.
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{});
}

void TestConnection::openFailure_saysWhyInMessageAndRxText_data() {
    QTest::addColumn<bool>("duringScan");  // else: the user picks the port afterwards
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("expected");

    const QString denied =
        "Cannot open serial port /dev/ttyB: permission denied.\nTo allow it, add your user to the "
        "group dialout, then log out and in again:\nsudo usermod -aG dialout alice";
    const QString missing = "Cannot open serial port /dev/ttyB: no such file or device.";
    const QString noUnit =
        "No KVR-4100 Connected - Check Connections and Power, then Restart this Program";
    // The reasons travel through the data table as int and are cast back in the test.
    const int deniedReason = static_cast<int>(OpenFailure::Reason::PermissionDenied);
    const int missingReason = static_cast<int>(OpenFailure::Reason::NoSuchFile);
    // A denied port is no cabling fault: the no-unit advice gives way to the way to get access.
    QTest::newRow("scan, denied") << true << deniedReason << denied;
    QTest::newRow("scan, missing") << true << missingReason << missing + "\n\n" + noUnit;
    QTest::newRow("port change, denied") << false << deniedReason << denied;
    QTest::newRow("port change, missing") << false << missingReason << missing;
}

void TestConnection::openFailure_saysWhyInMessageAndRxText() {
    QFETCH(bool, duringScan);
    QFETCH(int, reason);
    QFETCH(QString, expected);

    // For the scan rows the unit is on no port, so the scan ends without one. For the port-change
    // rows it is on port 0, so the scan succeeds first and leaves a connected session in which
    // port 1 can be picked.
    Rig rig({"ttyA", "ttyB"}, duringScan ? -1 : 0);
    OpenFailure failure;
    failure.reason = static_cast<OpenFailure::Reason>(reason);
    failure.port = "/dev/ttyB";
    // The mode is octal. With 0660 the group may read and write, which is why the advice is to
    // join dialout.
    failure.node = DeviceNode{"root", "dialout", 20, 0660};
    failure.user = "alice";
    rig.port.openFailures[1] = failure;
    if (duringScan) {
        rig.unit.poweredOff = true;
        rig.port.refuseOpen.insert(1);
        rig.connection.ScanPorts();
    } else {
        rig.connection.ScanPorts();
        rig.port.refuseOpen.insert(1);
        rig.forget();
        rig.panel.PortPopup.select(1);
    }

    QCOMPARE(qsList(rig.dialogs.messages), QStringList{expected});
    // The reply area gets the text up to the first blank line. In the "scan, missing" row that
    // leaves out the no-unit advice; the other texts have no blank line and appear whole.
    QCOMPARE(qs(rig.panel.RxText.text()), expected.section("\n\n", 0, 0));
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
}

void TestConnection::namedPortRefused_saidOnceWhereverTheScanEnds_data() {
    QTest::addColumn<bool>("unitFound");  // on the last port, after the refused ones
    QTest::addColumn<QString>("message");

    const QString named =
        "Cannot open serial port /dev/ttyUSB0 (named with --port): permission denied.\nTo allow "
        "it, add your user to the group dialout, then log out and in again:\nsudo usermod -aG "
        "dialout alice";
    // The built-in port's group may not open it, and is the administrators' group anyway.
    const QString builtIn =
        "Cannot open serial port /dev/ttyS0: permission denied.\nOnly its owner, root, may open "
        "it (root:root, mode 600).\nAn administrator can give your user access, for example with "
        "a udev rule.";
    // Once a unit is found, only the refusal of the port the user named is worth a message. The
    // built-in port's refusal is left out, and the text says which port is used instead.
    QTest::newRow("unit found on another port")
        << true << named + "\nThe KVR-4100 was found on ttyACM0 instead.";
    // Without a unit both refusals are told, but ttyUSB0 is told once, although it stands in the
    // list twice: at index 0 as the named port and at index 2 as the system lists it.
    QTest::newRow("no unit anywhere") << false << named + "\n" + builtIn;
}

void TestConnection::namedPortRefused_saidOnceWhereverTheScanEnds() {
    QFETCH(bool, unitFound);
    QFETCH(QString, message);

    // The named port comes first and is listed by the system too.
    Rig rig({"/dev/ttyUSB0", "ttyS0", "ttyUSB0", "ttyACM0"}, unitFound ? 3 : -1);
    rig.unit.poweredOff = !unitFound;
    OpenFailure usb;
    usb.reason = OpenFailure::Reason::PermissionDenied;
    usb.port = "/dev/ttyUSB0";
    usb.node = DeviceNode{"root", "dialout", 20, 0660};
    usb.user = "alice";
    OpenFailure builtIn = usb;
    builtIn.port = "/dev/ttyS0";
    // With group root and mode 0600 joining a group would not help, so this port's text suggests
    // an administrator's rule in place of the usermod command.
    builtIn.node = DeviceNode{"root", "root", 0, 0600};
    rig.port.openFailures = {{0, usb}, {1, builtIn}, {2, usb}};
    // Only index 0 is marked as named. Index 2 has the same path and reason without the mark, so
    // the scan has to recognise the two as one port.
    rig.port.openFailures[0].named = true;
    rig.port.refuseOpen = {0, 1, 2};

    rig.connection.ScanPorts();

    QCOMPARE(qsList(rig.dialogs.messages), QStringList{message});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString(unitFound ? "True" : "False"));
    QCOMPARE(rig.channel.Authorized(), unitFound);
    // Found, the reply area shows the unit's answer as after any scan.
    QCOMPARE(qs(rig.panel.RxText.text()),
             unitFound ? QString("KVR-4100 Kestrel Summit\r\nOK\r\n") : message);
}

void TestConnection::linkLost_showsFalseUntilReconnectReopens() {
    Rig rig({"ttyA", "ttyB"}, 1);
    rig.connection.ScanPorts();
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    rig.forget();

    // The cable is pulled: the next wait fails.
    rig.unit.silentFor.insert("GS50");
    rig.port.failWaits = true;
    rig.channel.SendCommand("GS50");
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    QCOMPARE(qs(rig.panel.RxText.text()), QString("Check USB Connection or Serial Port Selection"));

    // Picking a port does nothing; later sends return at once and write nothing.
    rig.port.failWaits = false;
    rig.panel.PortPopup.select(0);
    const auto before = rig.clock.now();
    rig.channel.SendCommand("GS60");
    rig.panel.IDPB.click();
    // The clock moves only during waits, so an unchanged time proves that neither the send nor the
    // ID button waited for an answer.
    QCOMPARE(rig.clock.now(), before);
    QCOMPARE(portLines(rig.unit), QStringList{"1 GS50"});
    QCOMPARE(qs(rig.panel.RxText.text()), QString("Check USB Connection or Serial Port Selection"));

    // Reconnect scans and opens afresh.
    rig.panel.ConnectPB.click();
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    QVERIFY(rig.channel.Authorized());
    rig.forget();
    rig.channel.SendCommand("GS70");
    QCOMPARE(portLines(rig.unit), QStringList{"1 GS70"});
    QVERIFY(rig.channel.ReplyReceived());
}

void TestConnection::portChangeInvalidIndex_showsMessageAndKeepsPortClosed_data() {
    QTest::addColumn<int>("row");  // -1: the list holds no selection
    QTest::addColumn<int>("portsLeft");
    QTest::addColumn<QString>("message");

    // One port is left, so only index 0 is valid, while the list on the panel still shows the
    // three rows of the scan and lets row 2 be picked.
    QTest::newRow("port unplugged since the scan") << 2 << 1 << "Check USB connection";
    QTest::newRow("every port gone") << 0 << 0 << "Check USB connection";
    QTest::newRow("no row selected")
        << -1 << 3 << "Error opening serial port. Invalid serial Port:-1";
}

void TestConnection::portChangeInvalidIndex_showsMessageAndKeepsPortClosed() {
    QFETCH(int, row);
    QFETCH(int, portsLeft);
    QFETCH(QString, message);

    Rig rig({"ttyA", "ttyB", "ttyC"}, 1);
    rig.connection.ScanPorts();
    // Shortens the system's list after the scan; the rows in PortPopup stay as they were.
    rig.port.names.resize(static_cast<std::size_t>(portsLeft));
    rig.forget();

    if (row < 0) {
        // An emptied list has the selection -1 and no row that could be picked, so the change
        // handler is called directly.
        rig.panel.PortPopup.clear();
        rig.connection.PortPopup_Change();
    } else {
        rig.panel.PortPopup.select(row);
    }

    QCOMPARE(qsList(rig.dialogs.messages), QStringList{message});
    // The old port is closed and flushed before the index is checked. That is why the port ends up
    // closed with no attempt to open another.
    QCOMPARE(qsList(rig.port.events), (QStringList{"close", "flush"}));
    QVERIFY(!rig.port.isOpen());
    QCOMPARE(rig.panel.PortPopup.selected(), row);
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    QCOMPARE(portLines(rig.unit), QStringList{});
}

void TestConnection::baudOpen_appliesDefaultRow() {
    Rig rig;

    rig.connection.BaudPopup_Open();

    // No scan has run, so the rate is stored for a port that is not open yet, and no reset goes
    // with it.
    QCOMPARE(rig.port.baud, 115200);
    QCOMPARE(qsList(rig.port.events), QStringList{"baud 115200"});
}

void TestConnection::baudChangeWhileConnected_resetsAtNewRateOnly_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("baud");

    // Row 3, 115200, is left out: it is the default and already selected, so picking it would be
    // no change.
    QTest::newRow("9600") << 0 << 9600;
    QTest::newRow("19200") << 1 << 19200;
    QTest::newRow("38400") << 2 << 38400;
    QTest::newRow("230400") << 4 << 230400;
}

void TestConnection::baudChangeWhileConnected_resetsAtNewRateOnly() {
    QFETCH(int, row);
    QFETCH(int, baud);

    Rig rig({"ttyA", "ttyB"}, 1);
    rig.connection.ScanPorts();
    rig.forget();
    const std::string rxBefore = rig.panel.RxText.text();

    rig.panel.BaudPopup.select(row);

    QCOMPARE(qs(rig.panel.BaudPopup.row(row)), QString::number(baud));
    // The rate must be set before the reset, which then takes effect at the new rate. The port is
    // not closed or opened, and the unit is not queried again, so the session and the reply text
    // stay as they are.
    QCOMPARE(qsList(rig.port.events), (QStringList{"baud " + QString::number(baud), "reset"}));
    QCOMPARE(rig.port.baud, baud);
    QVERIFY(rig.port.isOpen());
    QCOMPARE(rig.port.boundIndex, 1);
    QCOMPARE(portLines(rig.unit), QStringList{});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    QVERIFY(rig.channel.Authorized());
    QCOMPARE(rig.panel.PortPopup.selected(), 1);
    QCOMPARE(qs(rig.panel.RxText.text()), qs(rxBefore));
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{});
}

void TestConnection::reconnectWithUnitOff_triesEveryPortThenDemoMode() {
    Rig rig({"ttyA", "ttyB", "ttyC"}, 1);
    rig.connection.ScanPorts();
    QVERIFY(rig.channel.Authorized());
    rig.unit.poweredOff = true;
    rig.forget();

    rig.panel.ConnectPB.click();

    QCOMPARE(portLines(rig.unit), (QStringList{"0 ver?", "1 ver?", "2 ver?", "2 Model?"}));
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{kNoUnit});
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("False"));
    QVERIFY(!rig.channel.Authorized());
    // The first scan had found a Summit unit, so the failed one must have reported the edition
    // anew for this to be false.
    QVERIFY(!rig.kestrelSummit);

    // Powered up again, the same button finds it.
    rig.unit.poweredOff = false;
    rig.forget();
    rig.panel.ConnectPB.click();

    // Port 2 is asked along with the others, but the session goes back to port 1, where the unit
    // is.
    QCOMPARE(portLines(rig.unit),
             (QStringList{"0 ver?", "1 ver?", "2 ver?", "1 ver?", "1 Model?"}));
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    QVERIFY(rig.channel.Authorized());
    QCOMPARE(rig.panel.PortPopup.selected(), 1);
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{});
}

void TestConnection::identityButton_clearsRxTextThenShowsAnswerEvenInDemoMode_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");

    QTest::newRow("ID #") << "IDPB"
                          << "id?";
    QTest::newRow("Model") << "Model_PB"
                           << "Model?";
    QTest::newRow("Gen Version") << "Gen_Version_PB"
                                 << "ver?";
    QTest::newRow("Anz Version") << "Anz_Version_PB"
                                 << "@ver?";
}

void TestConnection::identityButton_clearsRxTextThenShowsAnswerEvenInDemoMode() {
    QFETCH(QString, button);
    QFETCH(QString, command);

    Rig rig;
    // Firmware 27 is one below the oldest accepted, so the unit counts as connected while the
    // channel is not authorized. The edition is set to Kestrel so that the flag is false before
    // the button is pressed.
    rig.unit.setFirmware(27, /*summit=*/false);
    rig.connection.ScanPorts();
    QVERIFY(!rig.channel.Authorized());
    rig.forget();
    // Every answer names the Summit edition: only the scan may set the edition flag.
    const std::string answer = "Summit answer to " + command.toStdString() + "\r\nOK\r\n";
    rig.unit.replies[command.toStdString()] = answer;
    rig.panel.RxText.setText("earlier text");
    // Records the text at each repaint and not just at the end. The first must be empty, which
    // proves that the old text is cleared and shown as cleared before the answer comes; the second
    // is the answer.
    QStringList shownAtRepaint;
    auto repaint = rig.panel.RxText.repaintRequested.connect(
        [&] { shownAtRepaint << qs(rig.panel.RxText.text()); });

    PushButton* pressed = button == "IDPB"             ? &rig.panel.IDPB
                          : button == "Model_PB"       ? &rig.panel.Model_PB
                          : button == "Gen_Version_PB" ? &rig.panel.Gen_Version_PB
                                                       : &rig.panel.Anz_Version_PB;
    pressed->click();

    // Demo mode holds back SendCommand, yet the button's query reaches the unit, and it is the
    // only command sent.
    QCOMPARE(qsList(rig.unit.transcript), QStringList{command});
    QCOMPARE(shownAtRepaint, (QStringList{QString(), qs(answer)}));
    QCOMPARE(qs(rig.panel.RxText.text()), qs(answer));
    QVERIFY(!rig.channel.Authorized());
    QCOMPARE(qs(rig.panel.Connected_Text.text()), QString("True"));
    QVERIFY(!rig.kestrelSummit);
    QCOMPARE(qsList(rig.dialogs.messages), QStringList{});
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
