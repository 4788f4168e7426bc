// The real serial path end to end: QtSerialPort on the emulator's pseudo-terminal, driven by the
// command channel with the real clock.
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include "link/clock.h"
#include "link/command_channel.h"
#include "link/open_failure.h"
#include "link/qt/qt_serial_port.h"
#include "link/reply_area.h"
#include "link/unit_search.h"
#include "panel/text_control.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"

using kvr::CommandChannel;
using kvr::QtSerialPortBinding;
using kvr::test::EmulatorProcess;

using kvr::test::bytesList;
using kvr::test::bytesOf;

namespace {

// The whole answer to "ver?", compared byte for byte. Reply() keeps the closing "OK" line and both
// line ends, so they belong to the expected value.
const QByteArray kVerReply = "KVR-4100 v1.30\r\nOK\r\n";
// Built from pointer and length, so the copy does not rely on a terminating null in the constant.
const QByteArray kPortErrorText(CommandChannel::kPortErrorText.data(),
                                CommandChannel::kPortErrorText.size());

// Processor time used by this process over all its threads, in seconds. It stands still while the
// threads sleep, so the difference of two readings tells a wait that sleeps from one that spins,
// which elapsed time cannot show.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The program's side of the cable: the binding with the emulator's device as its only extra
// path, the channel on it, and a count of the port errors the channel was told about.
struct Link {
    // The channel is built on the port and clock declared before it. The body then connects the
    // reply area and wraps the error handler, but opens nothing: a test can still look at the
    // closed port or at a failed open().
    explicit Link(const std::string& devicePath) : port({devicePath}), channel(port, clock) {
        shown = showInReplyArea(channel.replyAreaText, rxText);
        // Taken after the channel exists, and called from the replacement, so the channel still
        // hears of the failure and can put its message in the reply area. Replacing the handler
        // without this call would leave only the count. The lambda holds "this", so a Link must
        // stay where it was built.
        auto channelOnError = port.onError;
        port.onError = [this, channelOnError] {
            ++errorReports;
            channelOnError();
        };
        // Set by hand, so that no identity exchange precedes a test's own commands; the transcript
        // can then be compared with exactly what the test sent.
        channel.setAuthorized(true);
    }

    // The order matters: portNames() lists the ports, bind(0) picks the first of that list, which
    // is the extra path given to the constructor, and the rate is set before opening. Returns
    // false when the device cannot be opened.
    bool open() {
        port.portNames();
        port.bind(0);
        port.setBaudRate(115200);
        return port.open();
    }

    // Members are destroyed in reverse order: the subscription goes first, then the channel, and
    // only then the text area, clock and port that they refer to. Keep this order when adding a
    // member.
    QtSerialPortBinding port;
    kvr::SteadyClock clock;
    kvr::TextArea rxText;
    CommandChannel channel;
    kvr::Subscription shown;
    int errorReports = 0;
};

}  // namespace

// QtTest runs a slot once for each row that the slot of the same name with "_data" has filled in.
// The tests build their own port objects, so no open port or unread byte passes from one to the
// next.
class TestSerialE2e : public QObject {
    Q_OBJECT

private slots:
    void commandSequence_arrivesInOrderWithEachReply();
    void replyDelivery_recognisedExactly_data();
    void replyDelivery_recognisedExactly();
    void errorReply_completesWaitAtOnce();
    void silentUnit_sendReturnsAfterSixtyTicks();
    void lateReply_collectedWhileIdle();
    void leftoverAfterReply_keptUntilCloseAndFlush_data();
    void leftoverAfterReply_keptUntilCloseAndFlush();
    void baudChangeWhileOpen_portKeepsWorking();
    void extraPaths_listedFirstAndBoundByIndex();
    void hangUpDuringWait_endsSendAtOnceWithPortError_data();
    void hangUpDuringWait_endsSendAtOnceWithPortError();
    void hangUpWhileIdle_reportedOnceAndLaterSendsReturnAtOnce();
    void notASerialDevice_failsToOpenCleanly_data();
    void notASerialDevice_failsToOpenCleanly();
    void scanFindsUnit_portHeldIntoTheSessionOrLetGoAtTheNextTurn_data();
    void scanFindsUnit_portHeldIntoTheSessionOrLetGoAtTheNextTurn();
};

void TestSerialE2e::commandSequence_arrivesInOrderWithEachReply() {
    EmulatorProcess emu;
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    // A grey window, a value-carrying command (word then value line) and the identity queries.
    const QByteArrayList commands = {"NormalGS",     "GS50", "UColorRGB10",
                                     "102305120000", "ver?", "Model?"};
    // SendCommand returns only after the reply or the time-out, so checking inside the loop names
    // the command that failed. The value line "102305120000" is a line of its own for the unit and
    // gets its own "OK".
    for (const QByteArray& command : commands) {
        link.channel.SendCommand(command.toStdString());
        QVERIFY2(link.channel.ReplyReceived(), command.constData());
        QVERIFY2(link.channel.Reply().ends_with("OK\r\n"), command.constData());
    }
    // Only the answer to the last command, "Model?", is left: a send starts with an empty reply
    // instead of adding to the one before.
    QCOMPARE(bytesOf(link.channel.Reply()), QByteArray("KVR-4100 Kestrel Summit\r\nOK\r\n"));
    QCOMPARE(bytesList(emu.transcript()), commands);
    QCOMPARE(link.errorReports, 0);
}

void TestSerialE2e::replyDelivery_recognisedExactly_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expectedReply");

    QTest::newRow("whole reply") << QStringList{} << kVerReply;
    QTest::newRow("one byte at a time") << QStringList{"--byte-by-byte"} << kVerReply;
    // The doubled backslashes hand the emulator the escapes as text, and it turns them into bytes.
    // The expected value has the real bytes, "\a" being 0x07. Stray bytes ahead of the answer stay
    // in the reply.
    QTest::newRow("stray bytes first")
        << QStringList{"--stray", "\\x07noise\\r\\n"} << QByteArray("\anoise\r\n") + kVerReply;
    QTest::newRow("stray bytes first, one at a time")
        << QStringList{"--stray", "#", "--byte-by-byte"} << QByteArray("#") + kVerReply;
}

// With single-byte delivery the wait sees many incomplete replies, such as one ending in "OK"
// without its CR LF. An exact comparison fails if the wait ends on one of those, or if a byte is
// lost or doubled.
void TestSerialE2e::replyDelivery_recognisedExactly() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expectedReply);
    EmulatorProcess emu(options);
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    link.channel.SendCmdWOAuth("ver?");

    QVERIFY(link.channel.ReplyReceived());
    QCOMPARE(bytesOf(link.channel.Reply()), expectedReply);
    // The reply area must show the same bytes as the channel holds, stray ones included.
    QCOMPARE(bytesOf(link.rxText.text()), expectedReply);
}

void TestSerialE2e::errorReply_completesWaitAtOnce() {
    EmulatorProcess emu({"--error-on", "GS50"});
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    QElapsedTimer timer;
    timer.start();
    link.channel.SendCommand("GS50");
    const qint64 elapsedMs = timer.elapsed();

    QVERIFY(link.channel.ReplyReceived());
    QCOMPARE(bytesOf(link.channel.Reply()), QByteArray("ER 01\r\n"));
    // Far below the 5-second time-out: the error word ended the wait, not the clock.
    QVERIFY2(elapsedMs < 2500, qPrintable(QString::number(elapsedMs)));

    // A normal command straight after the error shows that the error reply left nothing behind to
    // be taken for the next answer.
    link.channel.SendCommand("ver?");
    QCOMPARE(bytesOf(link.channel.Reply()), kVerReply);
}

void TestSerialE2e::silentUnit_sendReturnsAfterSixtyTicks() {
    EmulatorProcess emu({"--silent"});
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());
    // Old text is put in the area so that the check for an empty one below proves that the send
    // cleared it, even though no reply came.
    link.rxText.setText("previous answer");

    QElapsedTimer timer;
    timer.start();
    link.channel.SendCmdWOAuth("ver?");
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    // Sixty ticks at 60 a second are 1 second. The lower bound allows a little for timer rounding,
    // the upper one for a loaded machine.
    QVERIFY2(seconds >= 0.95 && seconds < 3.0, qPrintable(QString::number(seconds)));
    QCOMPARE(link.channel.ReplyReceived(), false);
    QCOMPARE(bytesOf(link.channel.Reply()), QByteArray());
    QCOMPARE(bytesOf(link.rxText.text()), QByteArray());
    // The command did reach the unit, so the empty reply comes from its silence and not from a
    // failed write. Silence is also not counted as a port error.
    QCOMPARE(bytesList(emu.transcript()), QByteArrayList{"ver?"});
    QCOMPARE(link.errorReports, 0);
}

void TestSerialE2e::lateReply_collectedWhileIdle() {
    // The reply comes after the 1-second wait has given up; the event loop delivers it.
    EmulatorProcess emu({"--latency-ms", "1400"});
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    link.channel.SendCmdWOAuth("ver?");
    QCOMPARE(link.channel.ReplyReceived(), false);
    QCOMPARE(bytesOf(link.channel.Reply()), QByteArray());

    // The answer is due about 400 ms after the send gave up (1400 less 1000). This macro runs the
    // event loop while it waits, and no further send is made, so only the idle collector can
    // complete the reply.
    QTRY_VERIFY_WITH_TIMEOUT(link.channel.ReplyReceived(), 5000);
    QCOMPARE(bytesOf(link.channel.Reply()), kVerReply);
}

void TestSerialE2e::leftoverAfterReply_keptUntilCloseAndFlush_data() {
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QByteArray>("secondReply");

    // The stray "OK" CR LF ends the first reply early; the real one stays unread behind it.
    QTest::newRow("port kept open") << false << kVerReply;
    // The flush drops the unread version reply, so the second send meets the stray "OK" that the
    // emulator puts before its new answer. With the port kept open, the second send ends on the
    // first command's version reply instead.
    QTest::newRow("closed, flushed, reopened") << true << QByteArray("OK\r\n");
}

void TestSerialE2e::leftoverAfterReply_keptUntilCloseAndFlush() {
    QFETCH(bool, reopen);
    QFETCH(QByteArray, secondReply);
    EmulatorProcess emu({"--stray", "OK\\r\\n"});
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    link.channel.SendCommand("ver?");
    QCOMPARE(bytesOf(link.channel.Reply()), QByteArray("OK\r\n"));
    if (reopen) {
        link.port.close();
        link.port.flush();
        QVERIFY(link.port.open());
    }
    link.channel.SendCommand("ver?");
    QCOMPARE(bytesOf(link.channel.Reply()), secondReply);
}

// A pseudo-terminal passes bytes whatever rate is set, so the emulator answers at all three. What
// is tested is that changing the rate and resetting leave the port open and usable, with no error
// reported.
void TestSerialE2e::baudChangeWhileOpen_portKeepsWorking() {
    EmulatorProcess emu;
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    for (int baud : {9600, 230400, 115200}) {
        link.port.setBaudRate(baud);
        link.port.reset();
        QVERIFY(link.port.isOpen());
        link.channel.SendCommand("ver?");
        QCOMPARE(bytesOf(link.channel.Reply()), kVerReply);
    }
    QCOMPARE(link.errorReports, 0);
}

void TestSerialE2e::extraPaths_listedFirstAndBoundByIndex() {
    EmulatorProcess emu;
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    const std::string missing = "/nonexistent/ttyKVR0";
    QtSerialPortBinding port({missing, emu.devicePath()});

    const std::vector<std::string> names = port.portNames();
    // At least two, not exactly two: this binding also lists the system's own ports, which differ
    // between machines. The missing path is listed too, so being in the list does not mean that a
    // port can be opened.
    QVERIFY(names.size() >= 2);
    QCOMPARE(names[0], missing);
    QCOMPARE(names[1], emu.devicePath());

    port.bind(0);
    QCOMPARE(port.open(), false);
    port.bind(1);
    QVERIFY(port.open());
    // An index beyond the list binds nothing, so nothing opens.
    port.close();
    // The size is the first index out of range: with two names, 0 and 1 are valid and 2 is not.
    port.bind(static_cast<int>(names.size()));
    QCOMPARE(port.open(), false);
}

void TestSerialE2e::hangUpDuringWait_endsSendAtOnceWithPortError_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("killAfterMs");

    // The unit answers one line and hangs up before the second is answered.
    QTest::newRow("hang-up after a reply") << QStringList{"--hangup-after", "1"} << -1;
    // The unit goes away while the program waits for its reply.
    QTest::newRow("unit gone mid-wait") << QStringList{"--silent"} << 300;
}

void TestSerialE2e::hangUpDuringWait_endsSendAtOnceWithPortError() {
    QFETCH(QStringList, options);
    QFETCH(int, killAfterMs);
    EmulatorProcess emu(options);
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    // Declared after the emulator, so it is destroyed first. If a check returns early, the thread
    // is joined while the emulator it refers to still exists.
    std::unique_ptr<std::jthread> killer;
    if (killAfterMs >= 0) {
        killer = std::make_unique<std::jthread>([&emu, killAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
            emu.kill();
        });
    } else {
        // Uses up the one line the emulator answers before hanging up, so the timed send below is
        // the one that meets the failure.
        link.channel.SendCommand("ver?");
        QCOMPARE(bytesOf(link.channel.Reply()), kVerReply);
    }

    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    link.channel.SendCommand("NormalGS");
    const double cpuUsed = cpuSeconds() - cpuBefore;
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // Joins the killer thread before the checks; the pointer is null in the row without one, and
    // reset() then does nothing.
    killer.reset();

    QCOMPARE(bytesOf(link.rxText.text()), kPortErrorText);
    QCOMPARE(link.channel.ReplyReceived(), false);
    // One failure gives one report, even though a descriptor that has hung up can go on
    // signalling.
    QCOMPARE(link.errorReports, 1);
    // The send ends at the failure instead of sleeping out its 5-second time-out.
    QVERIFY2(seconds < 2.5, qPrintable(QString::number(seconds)));
    QVERIFY(link.channel.linkDown());
    // A wait that kept polling the dead descriptor would use processor time for as long as it
    // lasted.
    QVERIFY2(cpuUsed < 0.5, qPrintable(QString::number(cpuUsed)));
    // The failure marks the link as down but does not close the port; closing is left to the
    // caller.
    QVERIFY(link.port.isOpen());
}

void TestSerialE2e::hangUpWhileIdle_reportedOnceAndLaterSendsReturnAtOnce() {
    EmulatorProcess emu({"--hangup-after", "1"});
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    QVERIFY(link.open());

    link.channel.SendCmdWOAuth("ver?");
    QCOMPARE(bytesOf(link.channel.Reply()), kVerReply);

    // The event loop sees the hang-up while nothing is being sent.
    QTRY_COMPARE_WITH_TIMEOUT(bytesOf(link.rxText.text()), kPortErrorText, 5000);
    // Half a second of idle event loop after the hang-up. A notifier still firing on the dead
    // descriptor would use close to 0.5 s of processor time, twice the limit below.
    const double cpuBefore = cpuSeconds();
    QTest::qWait(500);
    const double cpuUsed = cpuSeconds() - cpuBefore;
    QCOMPARE(link.errorReports, 1);
    QVERIFY2(cpuUsed < 0.25, qPrintable(QString::number(cpuUsed)));

    // The link is down: a command returns at once, and the reply area keeps the message.
    QVERIFY(link.channel.linkDown());
    QElapsedTimer timer;
    timer.start();
    link.channel.SendCommand("NormalGS");
    link.channel.SendCmdWOAuth("ver?");
    QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(bytesOf(link.rxText.text()), kPortErrorText);
    QCOMPARE(link.errorReports, 1);
    QCOMPARE(link.channel.ReplyReceived(), false);
}

void TestSerialE2e::notASerialDevice_failsToOpenCleanly_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    const QString notATerminal = "not a terminal (not a serial device).";
    QTest::newRow("missing path") << "missing"
                                  << "no such file or device.";
    QTest::newRow("regular file") << "file" << notATerminal;
    QTest::newRow("folder") << "folder" << notATerminal;
    QTest::newRow("character device that is no terminal") << "/dev/null" << notATerminal;
}

void TestSerialE2e::notASerialDevice_failsToOpenCleanly() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Kinds other than the three below are themselves the path, as with "/dev/null".
    std::string path = kind.toStdString();
    if (kind == "missing") {
        path = dir.filePath("ttyKVR-missing").toStdString();
    } else if (kind == "file") {
        path = dir.filePath("not-a-port.txt").toStdString();
        std::ofstream(path) << "keep me\n";
    } else if (kind == "folder") {
        path = dir.path().toStdString();
    }
    Link link(path);

    QCOMPARE(link.open(), false);
    QCOMPARE(link.port.isOpen(), false);
    // The port, marked as one the user named, and the system's reason, as the user will read
    // them.
    QCOMPARE(QString::fromStdString(kvr::openFailureText(link.port.lastOpenFailure())),
             "Cannot open serial port " + QString::fromStdString(path) +
                 " (named with --port): " + reason);

    // A send to the unopened port writes nowhere and ends by its time-out.
    link.channel.SendCmdWOAuth("ver?");
    QCOMPARE(link.channel.ReplyReceived(), false);
    QCOMPARE(bytesOf(link.channel.Reply()), QByteArray());
    QCOMPARE(link.errorReports, 0);
    if (kind == "file") {
        // The file is read back to show that neither the attempt to open it nor the send changed
        // its content.
        std::ifstream in(path);
        // The extra parentheses around the first argument keep the line from being read as a
        // function declaration.
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QCOMPARE(bytesOf(content), QByteArray("keep me\n"));
    }
}

void TestSerialE2e::scanFindsUnit_portHeldIntoTheSessionOrLetGoAtTheNextTurn_data() {
    QTest::addColumn<bool>("sessionOpens");
    QTest::newRow("the session opens the unit's port") << true;
    QTest::newRow("nothing opens it") << false;
}

// The scan's probe of the unit's port goes on open into the session instead of being closed and
// opened again; another opening of the device is refused for as long as the program holds it.
void TestSerialE2e::scanFindsUnit_portHeldIntoTheSessionOrLetGoAtTheNextTurn() {
    QFETCH(bool, sessionOpens);
    EmulatorProcess emu;
    QVERIFY2(!emu.devicePath().empty(), qPrintable(emu.errorText()));
    Link link(emu.devicePath());
    // Link::open() is not used here, because the scan must open the device itself. Listing the
    // ports first makes index 0 the emulator's device for the probes and for bind(0).
    link.port.portNames();
    link.port.setBaudRate(115200);
    {
        const std::unique_ptr<kvr::PortProbes> probes = link.port.probes();
        const kvr::UnitSearchResult search = kvr::searchForUnit(
            *probes, link.clock, 1, kvr::commandFrame("ver?"),
            CommandChannel::kSendCmdWOAuthTimeoutTicks, kvr::UnitSearchWait::UntilChosen);
        QCOMPARE(search.foundAt, 0);
        // Hands the open port at index 0 to the binding, so it outlives the probes, which are
        // destroyed at the end of this block.
        probes->handOver(0);
    }
    QSerialPort other(QString::fromStdString(emu.devicePath()));
    QVERIFY(!other.open(QIODevice::ReadWrite));

    if (sessionOpens) {
        link.port.bind(0);
        QVERIFY(link.port.open());
        // Lets the event loop turn once: a port that the session has taken must survive the turn
        // at which an untaken one is let go.
        QTest::qWait(1);
        QVERIFY(!other.open(QIODevice::ReadWrite));
        link.channel.SendCmdWOAuth("ver?");
        QCOMPARE(bytesOf(link.channel.Reply()), kVerReply);
        QCOMPARE(link.errorReports, 0);
        // The session's hold ends here, so the last check, that the device can be opened by
        // another, applies to both rows.
        link.port.close();
    } else {
        // Not held past the next turn of the event loop when the session does not take it.
        QTest::qWait(1);
    }
    QVERIFY(other.open(QIODevice::ReadWrite));
}

// No widgets are used, so the tests run without a display; the application object still provides
// the event loop that the idle tests need.
QTEST_GUILESS_MAIN(TestSerialE2e)
#include "tst_serial_e2e.moc"
