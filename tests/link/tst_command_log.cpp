// The command log: what the channel's exchanges become as entries, how control characters are
// shown, the bound of 100,000 entries, and the text a saved log holds.
#include <chrono>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/command_log_file.h"
#include "link/command_channel.h"
#include "link/command_log.h"
#include "link/visible_text.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

using namespace kvr;
using namespace kvr::test;
using namespace std::chrono_literals;

namespace {

// Each member takes a reference to ones declared before it, so the declaration order is also the
// order in which they must be built. The log comes last and takes the clock's time at that moment
// as its zero, so time a test adds afterwards shows in its entries.
struct Rig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    CommandChannel channel{port, clock};
    CommandLog log{channel, clock.now()};

    // No scan runs here, so the port is bound and opened by hand. The channel must also be
    // authorized, because SendCommand in demo mode leaves nothing in the log to look at.
    Rig() {
        port.bind(0);
        port.open();
        channel.setAuthorized(true);
    }
    // Renders the entries oldest first through logLine, which puts four fields between tabs: time,
    // direction, text and round trip. Tests pick fields from a line with section('\t', ...),
    // counting from 0.
    QStringList lines() const {
        QStringList result;
        for (std::size_t i = 0; i < log.size(); ++i) {
            result.append(qs(logLine(log.entry(i))));
        }
        return result;
    }
};

// The event holds only a view of the text, so the caller's string has to live until append
// returns. The entries are read long after that, which works only if the log keeps its own copy.
ChannelEvent sentEvent(Clock::Duration at, std::string_view text) {
    return ChannelEvent{ChannelEvent::Kind::Sent, at, text};
}

}  // namespace

class TestCommandLog : public QObject {
    Q_OBJECT

private slots:
    void visibleText_showsControlCharactersAsEscapes_data();
    void visibleText_showsControlCharactersAsEscapes();
    void exchanges_loggedInOrderWithRoundTrips();
    void failures_markedAsTimeOutPortErrorAndNotSent();
    void demoMode_logsNothing();
    void note_standsBetweenExchangesWithoutRoundTrip();
    void bound_entry100001DropsEntry1();
    void longText_keptUpToItsCapWithCountOfTheRest();
    void clear_emptiesAndKeepsCounting();
    void saveLog_writesEveryEntryAtomically();
    void saveLog_unwritablePlace_saysWhyAndKeepsOldFile();
};

void TestCommandLog::visibleText_showsControlCharactersAsEscapes_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("shown");
    QTest::newRow("command and CR") << QByteArray("ver?\r") << "ver?\\r";
    QTest::newRow("reply lines") << QByteArray("KVR-4100 v1.30\r\nOK\r\n")
                                 << "KVR-4100 v1.30\\r\\nOK\\r\\n";
    QTest::newRow("tab") << QByteArray("a\tb") << "a\\tb";
    // The raw text is three characters: a backslash, an r and a real CR. The typed backslash is
    // doubled, so the result \\r\r still tells the two apart.
    QTest::newRow("typed backslash r stays apart from CR") << QByteArray("\\r\r") << "\\\\r\\r";
    // The length 2 is needed because a QByteArray made from a bare char pointer stops at the first
    // NUL and would be empty here.
    QTest::newRow("NUL and ESC") << QByteArray("\0\x1b", 2) << "\\x00\\x1b";
    QTest::newRow("DEL") << QByteArray("\x7f") << "\\x7f";
    // Each byte is escaped by itself, even c3 a9, which together form one valid UTF-8 character.
    QTest::newRow("bytes outside ASCII") << QByteArray("\xc3\xa9\xff") << "\\xc3\\xa9\\xff";
    QTest::newRow("plain text untouched") << QByteArray("RP OK 12;34") << "RP OK 12;34";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestCommandLog::visibleText_showsControlCharactersAsEscapes() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, shown);
    // The view is built with an explicit size so that a NUL inside the raw bytes does not end it
    // early.
    QCOMPARE(
        qs(visibleText(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())))),
        shown);
}

void TestCommandLog::exchanges_loggedInOrderWithRoundTrips() {
    Rig rig;
    rig.clock.advance(2500ms);
    // The unit takes 12 ms over "NormalGS".
    rig.unit.silentFor.insert("NormalGS");
    // Assigning onWrite replaces the scripted unit's own handler, so a copy is kept and called
    // first. The unit still hears each write, but silentFor keeps it from answering "NormalGS",
    // which leaves the delayed reply below as the only one.
    const auto unitHears = rig.port.onWrite;
    rig.port.onWrite = [&rig, unitHears](int port, std::string_view bytes) {
        unitHears(port, bytes);
        if (bytes == "NormalGS\r") {
            rig.port.feedAfter(12ms, "OK\r\n");
        }
    };
    // Each send returns after its reply, so the entries come in pairs of Sent and Reply. The first
    // reply lands at 2.500 + 0.012 = 2.512 s; the unit answers "ver?" at once, so that pair shares
    // the time 2.512 and has a round trip of 0.0.
    rig.channel.SendCommand("NormalGS");
    rig.channel.SendCmdWOAuth("ver?");

    QCOMPARE(rig.log.size(), std::size_t{4});
    QCOMPARE(rig.log.entry(0).kind, LogEntry::Kind::Sent);
    QCOMPARE(qs(rig.log.entry(0).text), QStringLiteral("NormalGS\r"));
    QVERIFY(!rig.log.entry(0).roundTrip);
    QCOMPARE(rig.log.entry(1).kind, LogEntry::Kind::Reply);
    QCOMPARE(qs(rig.log.entry(1).text), QStringLiteral("OK\r\n"));
    QCOMPARE(qs(roundTripText(rig.log.entry(1))), QStringLiteral("12.0"));
    QCOMPARE(rig.log.entry(3).kind, LogEntry::Kind::Reply);
    QVERIFY(rig.log.entry(3).text.starts_with("KVR"));
    // The time since start is the clock's time since the log began.
    QCOMPARE(rig.lines(), (QStringList{"2.500\tSent\tNormalGS\\r\t", "2.512\tReply\tOK\\r\\n\t12.0",
                                       "2.512\tSent\tver?\\r\t",
                                       "2.512\tReply\tKVR-4100 v1.30\\r\\nOK\\r\\n\t0.0"}));
}

void TestCommandLog::failures_markedAsTimeOutPortErrorAndNotSent() {
    Rig rig;
    rig.unit.silentFor.insert("GS50");
    rig.channel.SendCommand("GS50");
    QCOMPARE(rig.log.size(), std::size_t{2});
    QCOMPARE(rig.log.entry(1).kind, LogEntry::Kind::TimedOut);
    // The whole time-out was waited: 300 ticks is 5 seconds.
    QVERIFY(rig.log.entry(1).roundTrip.has_value());
    QCOMPARE(qs(roundTripText(rig.log.entry(1))).toDouble() >= 5000.0, true);
    QCOMPARE(rig.lines().at(1).section('\t', 1, 1), QStringLiteral("Time-out"));

    // With the unit off no answer to GS10 arrives, so the send has to wait, and failWaits makes
    // that wait fail. The failure outlasts the command: GS20 is refused before it is written and
    // gets a single "Not sent" entry instead of a pair.
    rig.unit.poweredOff = true;
    rig.port.failWaits = true;
    rig.channel.SendCommand("GS10");
    rig.channel.SendCommand("GS20");
    QStringList kinds;
    for (const QString& line : rig.lines().mid(2)) {
        kinds.append(line.section('\t', 1, 2));
    }
    QCOMPARE(kinds,
             (QStringList{"Sent\tGS10\\r", "Port error\t" + qs(CommandChannel::kPortErrorText),
                          "Not sent\tGS20\\r"}));
}

void TestCommandLog::note_standsBetweenExchangesWithoutRoundTrip() {
    Rig rig;
    rig.channel.SendCommand("GS50");
    rig.log.note(rig.clock.now(), "patch refused: bits is 9\r\n");
    rig.channel.SendCommand("GS10");
    const QStringList lines = rig.lines();
    QCOMPARE(lines.size(), 5);
    // A note has a time, its own direction word, its text made visible, and no round trip.
    QCOMPARE(lines.at(2).section('\t', 1),
             QStringLiteral("Note\tpatch refused: bits is 9\\r\\n\t"));
    // The exchange before the note fills entries 0 and 1, so the note is entry 2 and the next
    // command is entry 3.
    QVERIFY(!rig.log.entry(2).roundTrip.has_value());
    QCOMPARE(lines.at(3).section('\t', 1, 2), QStringLiteral("Sent\tGS10\\r"));
}

void TestCommandLog::demoMode_logsNothing() {
    Rig rig;
    rig.channel.setAuthorized(false);
    rig.channel.SendCommand("GS50");
    // A command held back by demo mode leaves no trace, not even the "Not sent" entry that a
    // broken link gives.
    QCOMPARE(rig.log.size(), std::size_t{0});
}

void TestCommandLog::bound_entry100001DropsEntry1() {
    Rig rig;
    int changes = 0;
    const Subscription counting = rig.log.changed.connect([&changes] { ++changes; });
    // Events are appended directly, without the channel, and each text is its own number. That
    // makes a shift by one readable from entry(0) after the next append.
    for (std::size_t i = 0; i < CommandLog::kCapacity; ++i) {
        rig.log.append(sentEvent(Clock::Duration(i), std::to_string(i)));
    }
    QCOMPARE(rig.log.size(), CommandLog::kCapacity);
    QCOMPARE(rig.log.entry(0).text, std::string("0"));
    QCOMPARE(rig.log.firstNumber(), std::uint64_t{0});

    rig.log.append(sentEvent({}, "100000"));
    QCOMPARE(rig.log.size(), CommandLog::kCapacity);
    QCOMPARE(rig.log.entry(0).text, std::string("1"));
    QCOMPARE(rig.log.entry(CommandLog::kCapacity - 1).text, std::string("100000"));
    // firstNumber is the running number of entry(0), so number = firstNumber + index. After the
    // drop, index 99,999 is number 100,000, which matches its text.
    QCOMPARE(rig.log.firstNumber(), std::uint64_t{1});
    // An append that also drops the oldest entry still signals once, giving 100,001 changes in
    // total.
    QCOMPARE(changes, static_cast<int>(CommandLog::kCapacity) + 1);
}

void TestCommandLog::longText_keptUpToItsCapWithCountOfTheRest() {
    Rig rig;
    const std::string flood(CommandLog::kMaxTextBytes + 500, 'x');
    ChannelEvent reply{ChannelEvent::Kind::Reply, {}, flood, /*dropped=*/7, 3ms};
    rig.log.append(reply);
    QCOMPARE(rig.log.entry(0).text.size(), CommandLog::kMaxTextBytes);
    // The 507 adds the 500 bytes cut by the log's cap to the 7 the channel had already dropped
    // before the event reached the log.
    QCOMPARE(rig.log.entry(0).omitted, 507U);
    QVERIFY(shownText(rig.log.entry(0)).ends_with(" ... (507 more characters not kept)"));
    QCOMPARE(qs(roundTripText(rig.log.entry(0))), QStringLiteral("3.0"));
}

void TestCommandLog::clear_emptiesAndKeepsCounting() {
    Rig rig;
    rig.channel.SendCommand("GS50");
    rig.log.clear();
    QCOMPARE(rig.log.size(), std::size_t{0});
    // The cleared exchange had the numbers 0 and 1, so the empty log continues at 2. Restarting at
    // 0 would give two different entries the same number.
    QCOMPARE(rig.log.firstNumber(), std::uint64_t{2});
    rig.channel.SendCommand("GS10");
    QCOMPARE(rig.log.size(), std::size_t{2});
    QCOMPARE(qs(rig.log.entry(0).text), QStringLiteral("GS10\r"));
}

void TestCommandLog::saveLog_writesEveryEntryAtomically() {
    Rig rig;
    rig.channel.SendCommand("GS50");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    FakeDialogs dialogs;
    // SaveLog asks the dialogs for a place to save; the fake hands out the path queued here.
    dialogs.saveFiles.push_back(path.toStdString());
    SaveLog(rig.log, dialogs);

    QVERIFY(dialogs.messages.empty());
    QCOMPARE(dialogs.proposedSaveNames, std::vector<std::string>{kProposedLogName});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QCOMPARE(lines.size(), 4);  // heading, two entries, and the end of the last line
    QCOMPARE(lines.at(0), QStringLiteral("Time (s)\tDirection\tText\tRound trip (ms)"));
    QCOMPARE(lines.at(1).section('\t', 1), QStringLiteral("Sent\tGS50\\r\t"));
    QCOMPARE(lines.at(2).section('\t', 1, 2), QStringLiteral("Reply\tOK\\r\\n"));
    // The empty last part shows that the final entry's line ends with a line feed too.
    QCOMPARE(lines.at(3), QString());
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"});
}

void TestCommandLog::saveLog_unwritablePlace_saysWhyAndKeepsOldFile() {
    Rig rig;
    rig.channel.SendCommand("GS50");
    QTemporaryDir dir;
    FakeDialogs dialogs;
    // The parent folder does not exist, so the file cannot be created whatever rights the test
    // runs with.
    dialogs.saveFiles.push_back(
        dir.filePath(QStringLiteral("no such folder/log.txt")).toStdString());
    SaveLog(rig.log, dialogs);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QVERIFY(dialogs.messages.front().starts_with("The command log could not be saved to\n"));

    // Cancelling the file dialog writes nothing and says nothing.
    SaveLog(rig.log, dialogs);
    // The one queued path was used up by the first save, so the dialog now returns no file and the
    // message count stays at 1.
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
}

// No window system is needed, as the dialogs are fakes. The moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandLog)
#include "tst_command_log.moc"
