// The command channel against a byte-level fake port on a fake clock: reply recognition, time-outs,
// demo mode, framing and port errors.
#include <chrono>
#include <vector>

#include <QByteArray>
#include <QtTest>

#include "link/command_channel.h"
#include "link/reply_area.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/qt_text.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// A whole number of ticks as a duration, rounded up so the fake clock reads exactly that tick.
Clock::Duration ticks(std::int64_t n) {
    // A tick is 1/60 s. Adding 59 before dividing rounds up: ticks(1) is 16,666,667 ns, while
    // rounding down gives 16,666,666 ns, just short of the first tick.
    return Clock::Duration((n * 1'000'000'000LL + 59) / 60);
}

struct Chunk {
    int atTick;  // after the start of the send
    QByteArray bytes;
};
using Chunks = std::vector<Chunk>;

// The size is passed along, so NUL bytes do not cut the view short. The view borrows the array's
// memory and must not outlive it.
std::string_view viewOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Members are built in the order declared, so this order matters: the port takes the clock, the
// channel takes both, and the subscription ties the finished channel to rxText. Destruction runs
// the other way, so the subscription goes first.
struct Rig {
    FakeClock clock;
    FakePort port{clock};
    TextArea rxText;
    CommandChannel channel{port, clock};
    Subscription shown = showInReplyArea(channel.replyAreaText, rxText);

    // The tests start with port 0 open and sending authorized. A test for demo mode or a closed
    // port has to undo that itself.
    Rig() {
        port.bind(0);
        port.open();
        channel.setAuthorized(true);
    }
    // Times count from the moment of this call, not from the previous chunk. Call it right before
    // the send, with no clock advance between, so that atTick matches the ticks the send takes.
    void schedule(const Chunks& chunks) {
        for (const auto& chunk : chunks) {
            port.feedAfter(ticks(chunk.atTick), viewOf(chunk.bytes));
        }
    }
    QByteArray reply() const { return bytesOf(channel.Reply()); }
};

}  // namespace

// Each test that needs a channel builds its own Rig, so no reply, port state or clock time carries
// over from one row or test to the next.
class TestCommandChannel : public QObject {
    Q_OBJECT

private slots:
    void reply_isRecognisedAtItsTerminator_data();
    void reply_isRecognisedAtItsTerminator();
    void sendCommand_demoMode_writesNothingAndKeepsReply();
    void sendCmdWOAuth_demoMode_writesWaitsAndShowsReply();
    void frame_isOneCommandLine_data();
    void frame_isOneCommandLine();
    void silentPort_endsAtTimeOutWithEmptyReply_data();
    void silentPort_endsAtTimeOutWithEmptyReply();
    void portError_failsFastUntilReopened_data();
    void portError_failsFastUntilReopened();
    void timeOutOnLivePort_keepsLinkUp();
    void longReply_keptUpToBoundAndCompletedAtItsEnd_data();
    void longReply_keptUpToBoundAndCompletedAtItsEnd();
    void endlessStream_waitEndsAtTimeOut_data();
    void endlessStream_waitEndsAtTimeOut();
    void idleFlood_readInBoundedPiecesAndDropped();
    void replyArea_showsAScreenfulAndCountsTheRest_data();
    void replyArea_showsAScreenfulAndCountsTheRest();
    void idleCollector_appendsOutsideAWaitAndNextSendClears();
};

void TestCommandChannel::reply_isRecognisedAtItsTerminator_data() {
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<bool>("withoutAuth");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("received");
    // A row that completes ends at the tick of the deciding chunk. One that does not runs to the
    // time-out: 300 ticks for SendCommand, 60 for SendCmdWOAuth.
    QTest::addColumn<int>("elapsedTicks");
    // Bytes still in the port when the send returns. The wait must stop reading right at the
    // terminator, even when more bytes arrived in the same chunk.
    QTest::addColumn<int>("unread");
    // Reply once the collector has run again with the send over (idle notification).
    QTest::addColumn<QByteArray>("replyAfterIdleRun");

    QTest::newRow("OK") << Chunks{{0, "OK\r\n"}} << false << QByteArray("OK\r\n") << true << 0 << 0
                        << QByteArray("OK\r\n");
    QTest::newRow("RP OK") << Chunks{{2, "RP OK\r\n"}} << false << QByteArray("RP OK\r\n") << true
                           << 2 << 0 << QByteArray("RP OK\r\n");
    QTest::newRow("data lines ending in an OK line")
        << Chunks{{1, "KVR-4100 v1.30\r\nSerial 0042\r\nOK\r\n"}} << true
        << QByteArray("KVR-4100 v1.30\r\nSerial 0042\r\nOK\r\n") << true << 1 << 0
        << QByteArray("KVR-4100 v1.30\r\nSerial 0042\r\nOK\r\n");
    // The first terminator wins: "A OK\r\n" is taken and the 7 bytes of "B\r\nOK\r\n" stay in the
    // port. The idle run then appends them to the same reply.
    QTest::newRow("OK CR LF inside data ends the reply there")
        << Chunks{{0, "A OK\r\nB\r\nOK\r\n"}} << false << QByteArray("A OK\r\n") << true << 0 << 7
        << QByteArray("A OK\r\nB\r\nOK\r\n");
    // A reply that starts with ER ends at its first CR LF, with no OK needed. The 4 bytes of the
    // following OK line are left unread.
    QTest::newRow("ER complete at first CR LF")
        << Chunks{{3, "ER 05 unknown\r\nOK\r\n"}} << false << QByteArray("ER 05 unknown\r\n")
        << true << 3 << 4 << QByteArray("ER 05 unknown\r\nOK\r\n");
    // With x in front, ER is ordinary data and its CR LF ends nothing, so the send waits all 300
    // ticks for an OK line. The text received is still kept.
    QTest::newRow("ER not at the start is no error reply")
        << Chunks{{0, "xER 05\r\n"}} << false << QByteArray("xER 05\r\n") << false << 300 << 0
        << QByteArray("xER 05\r\n");
    QTest::newRow("LF only never completes, 300")
        << Chunks{{0, "OK\n"}} << false << QByteArray("OK\n") << false << 300 << 0
        << QByteArray("OK\n");
    QTest::newRow("CR only never completes, 300")
        << Chunks{{0, "OK\r"}} << false << QByteArray("OK\r") << false << 300 << 0
        << QByteArray("OK\r");
    QTest::newRow("LF only never completes, 60")
        << Chunks{{0, "OK\n"}} << true << QByteArray("OK\n") << false << 60 << 0
        << QByteArray("OK\n");
    QTest::newRow("CR only never completes, 60")
        << Chunks{{0, "ER\r"}} << true << QByteArray("ER\r") << false << 60 << 0
        << QByteArray("ER\r");
    // The terminator is split, with CR at tick 25 and LF at tick 40. Matching must look at the
    // text collected so far, not at single chunks, and the send ends at 40.
    QTest::newRow("pieces, completed by the terminator's piece")
        << Chunks{{0, "R"}, {10, "P O"}, {25, "K\r"}, {40, "\n"}} << false
        << QByteArray("RP OK\r\n") << true << 40 << 0 << QByteArray("RP OK\r\n");
    // Here the error word itself is split, so the start of the reply has to be tested on the
    // joined text as well.
    QTest::newRow("ER in pieces") << Chunks{{0, "E"}, {5, "R 1\r"}, {12, "\n"}} << true
                                  << QByteArray("ER 1\r\n") << true << 12 << 0
                                  << QByteArray("ER 1\r\n");
    QTest::newRow("characters after OK stay unread")
        << Chunks{{0, "OK\r\nXY"}} << false << QByteArray("OK\r\n") << true << 0 << 2
        << QByteArray("OK\r\nXY");
    QTest::newRow("a second OK after OK stays unread")
        << Chunks{{0, "OK\r\nOK\r\n"}} << false << QByteArray("OK\r\n") << true << 0 << 4
        << QByteArray("OK\r\nOK\r\n");
    // The explicit lengths are needed because the data starts with NUL; without them QByteArray
    // would stop there and hold nothing.
    QTest::newRow("NUL and non-ASCII bytes are kept")
        << Chunks{{0, QByteArray("\0\xE9\xFF", 3)}, {7, "OK\r\n"}} << false
        << QByteArray("\0\xE9\xFFOK\r\n", 7) << true << 7 << 0 << QByteArray("\0\xE9\xFFOK\r\n", 7);
    // The first CR LF ends neither an OK line nor an ER reply, so the wait goes on to tick 4 and
    // returns both lines.
    QTest::newRow("stray bytes before the reply belong to it")
        << Chunks{{0, "\x07junk\r\n"}, {4, "OK\r\n"}} << false << QByteArray("\x07junk\r\nOK\r\n")
        << true << 4 << 0 << QByteArray("\x07junk\r\nOK\r\n");
    QTest::newRow("stray bytes alone time out")
        << Chunks{{0, "\x01\x02\x7F"}} << true << QByteArray("\x01\x02\x7F") << false << 60 << 0
        << QByteArray("\x01\x02\x7F");
}

void TestCommandChannel::reply_isRecognisedAtItsTerminator() {
    QFETCH(Chunks, chunks);
    QFETCH(bool, withoutAuth);
    QFETCH(QByteArray, reply);
    QFETCH(bool, received);
    QFETCH(int, elapsedTicks);
    QFETCH(int, unread);
    QFETCH(QByteArray, replyAfterIdleRun);

    Rig rig;
    rig.schedule(chunks);
    const auto start = rig.clock.ticks();
    if (withoutAuth) {
        rig.channel.SendCmdWOAuth("ver?");
    } else {
        rig.channel.SendCommand("ver?");
    }

    QCOMPARE(rig.reply(), reply);
    QCOMPARE(rig.channel.ReplyReceived(), received);
    QCOMPARE(rig.clock.ticks() - start, elapsedTicks);
    QCOMPARE(static_cast<int>(rig.port.unreadCount()), unread);
    QCOMPARE(bytesOf(rig.port.written), QByteArray("ver?\r"));
    // Only SendCmdWOAuth is checked here, because SendCommand does not show its reply in the area.
    if (withoutAuth) {
        QCOMPARE(bytesOf(rig.rxText.text()), reply);
    }
    // The wait sleeps in the port until something arrives, never in short naps.
    QVERIFY2(rig.port.waitCalls <= static_cast<int>(chunks.size()) + 1,
             qPrintable(QString::number(rig.port.waitCalls)));

    // Plays the port's notification with no send in progress. Whatever the send left unread is now
    // appended to the reply, not discarded; where nothing was left, the reply must stay the same.
    rig.port.onDataWaiting();
    QCOMPARE(rig.reply(), replyAfterIdleRun);
}

void TestCommandChannel::sendCommand_demoMode_writesNothingAndKeepsReply() {
    Rig rig;
    // Before the first send the channel reports a reply as received, so a later false comes from a
    // send.
    QCOMPARE(rig.channel.ReplyReceived(), true);
    // Leave an incomplete reply behind, so that neither a clear nor a completion could hide.
    rig.port.feed("partial");
    // "partial" has no terminator, so this send runs into its time-out and leaves the text and a
    // false flag for the checks below.
    rig.channel.SendCmdWOAuth("id?");
    QCOMPARE(rig.channel.ReplyReceived(), false);
    rig.port.written.clear();

    rig.channel.setAuthorized(false);
    // A complete reply is waiting. If the demo-mode send read the port at all, these 4 bytes would
    // be gone and the flag would turn true.
    rig.port.feed("OK\r\n");
    const auto before = rig.clock.now();
    rig.channel.SendCommand("GS10");

    QCOMPARE(bytesOf(rig.port.written), QByteArray());
    QCOMPARE(rig.clock.now() - before, Clock::Duration::zero());
    QCOMPARE(rig.reply(), QByteArray("partial"));
    QCOMPARE(rig.channel.ReplyReceived(), false);
    QCOMPARE(static_cast<int>(rig.port.unreadCount()), 4);
}

void TestCommandChannel::sendCmdWOAuth_demoMode_writesWaitsAndShowsReply() {
    Rig rig;
    rig.channel.setAuthorized(false);
    // Set before the connection below, so this change cannot add to the repaint count.
    rig.rxText.setText("old");
    int repaints = 0;
    // A failed QCOMPARE in here leaves only the lambda, so the test goes on but is still marked as
    // failed.
    auto watch = rig.rxText.repaintRequested.connect([&] {
        ++repaints;
        // The reply is in place when the area is redrawn.
        QCOMPARE(bytesOf(rig.rxText.text()), QByteArray("KVR-4100 Kestrel\r\nOK\r\n"));
    });
    rig.port.feedAfter(ticks(9), "KVR-4100 Kestrel\r\nOK\r\n");
    const auto start = rig.clock.ticks();

    rig.channel.SendCmdWOAuth("Model?");

    QCOMPARE(bytesOf(rig.port.written), QByteArray("Model?\r"));
    QCOMPARE(rig.clock.ticks() - start, 9);
    QCOMPARE(rig.channel.ReplyReceived(), true);
    QCOMPARE(bytesOf(rig.rxText.text()), QByteArray("KVR-4100 Kestrel\r\nOK\r\n"));
    // A single repaint means the area goes straight from the old text to the new reply, with no
    // redraw of an emptied area in between.
    QCOMPARE(repaints, 1);
}

// CR ends a command, so CR and LF are removed from the text and one CR is added. A single call can
// then not reach the unit as two commands.
void TestCommandChannel::frame_isOneCommandLine_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain word") << QByteArray("GS10") << QByteArray("GS10\r");
    QTest::newRow("empty command: a lone CR") << QByteArray("") << QByteArray("\r");
    // The parts close up with nothing in between: "GS10\rHighGS" goes out as "GS10HighGS\r".
    QTest::newRow("CR inside") << QByteArray("GS10\rHighGS") << QByteArray("GS10HighGS\r");
    QTest::newRow("CR LF inside and at the end")
        << QByteArray("50\r\nUColorRGB10\r\n") << QByteArray("50UColorRGB10\r");
    QTest::newRow("LF only") << QByteArray("\n") << QByteArray("\r");
    // Only line ends are removed; leading and trailing blanks are part of the command.
    QTest::newRow("blanks kept") << QByteArray(" ver? ") << QByteArray(" ver? \r");
}

void TestCommandChannel::frame_isOneCommandLine() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, written);

    Rig rig;
    // Fed before the send, yet it counts as the reply: a send clears the collected text, not the
    // bytes waiting in the port.
    rig.port.feed("OK\r\n");
    rig.channel.SendCommand(viewOf(command));

    QCOMPARE(bytesOf(rig.port.written), written);
    // And waits for its reply as usual.
    QCOMPARE(rig.channel.ReplyReceived(), true);
    QCOMPARE(rig.reply(), QByteArray("OK\r\n"));
}

void TestCommandChannel::silentPort_endsAtTimeOutWithEmptyReply_data() {
    QTest::addColumn<bool>("withoutAuth");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<int>("elapsedTicks");

    QTest::newRow("SendCommand, open port, no unit") << false << true << 300;
    QTest::newRow("SendCmdWOAuth, open port, no unit") << true << true << 60;
    // The last two rows close the port that Rig opened. A closed port is treated like a silent
    // one, so the send uses its full time and does not return early.
    QTest::newRow("SendCommand, port never opened") << false << false << 300;
    QTest::newRow("SendCmdWOAuth, port never opened") << true << false << 60;
}

void TestCommandChannel::silentPort_endsAtTimeOutWithEmptyReply() {
    QFETCH(bool, withoutAuth);
    QFETCH(bool, portOpen);
    QFETCH(int, elapsedTicks);

    Rig rig;
    if (!portOpen) {
        rig.port.close();
    }
    rig.rxText.setText("old reply");
    // A reply that would come too late must not stretch the wait.
    rig.port.feedAfter(ticks(elapsedTicks + 1), "OK\r\n");
    const auto start = rig.clock.ticks();

    if (withoutAuth) {
        rig.channel.SendCmdWOAuth("ver?");
        // An empty reply replaces the old text, so the area does not show an earlier answer as if
        // it belonged to this command.
        QCOMPARE(bytesOf(rig.rxText.text()), QByteArray());
    } else {
        rig.channel.SendCommand("ver?");
        // SendCommand leaves the area alone even when it times out.
        QCOMPARE(bytesOf(rig.rxText.text()), QByteArray("old reply"));
    }

    QCOMPARE(rig.clock.ticks() - start, elapsedTicks);
    QCOMPARE(rig.channel.ReplyReceived(), false);
    QCOMPARE(rig.reply(), QByteArray());
    QVERIFY2(rig.port.waitCalls <= 2, qPrintable(QString::number(rig.port.waitCalls)));
}

void TestCommandChannel::portError_failsFastUntilReopened_data() {
    QTest::addColumn<bool>("withoutAuth");
    QTest::newRow("SendCommand") << false;
    QTest::newRow("SendCmdWOAuth") << true;
}

// A failed wait, unlike a time-out, marks the link as down. That mark stays until openPort, even
// if the port recovers in the meantime.
void TestCommandChannel::portError_failsFastUntilReopened() {
    QFETCH(bool, withoutAuth);
    const QString portError("Check USB Connection or Serial Port Selection");
    auto send = [withoutAuth](Rig& rig, std::string_view command) {
        if (withoutAuth) {
            rig.channel.SendCmdWOAuth(command);
        } else {
            rig.channel.SendCommand(command);
        }
    };

    Rig rig;
    // Makes the fake port's waits report an error. The command is written before the first wait,
    // so "ver?" still goes out.
    rig.port.failWaits = true;
    int linkLost = 0;
    auto watchLink = rig.channel.linkLost.connect([&] { ++linkLost; });
    const auto start = rig.clock.now();

    send(rig, "ver?");

    // The failed wait ends the send at once, and the reply area tells why.
    QCOMPARE(rig.clock.now() - start, Clock::Duration::zero());
    // The message appears for both kinds of send, although SendCommand otherwise leaves the reply
    // area as it is.
    QCOMPARE(QString::fromStdString(rig.rxText.text()), portError);
    QCOMPARE(rig.channel.ReplyReceived(), false);
    QCOMPARE(rig.channel.linkDown(), true);
    QCOMPARE(linkLost, 1);
    QCOMPARE(bytesOf(rig.port.written), QByteArray("ver?\r"));
    QCOMPARE(rig.port.waitCalls, 1);
    // The port is left as it was: nothing reopens by itself.
    QCOMPARE(qsList(rig.port.events), QStringList{"open 0"});

    // Every later send returns at once, writes nothing and leaves the message in place.
    rig.port.failWaits = false;
    // The port works again and holds a full reply, so only the remembered loss can stop the next
    // two sends. These bytes stay unread and later answer GS30.
    rig.port.feed("OK\r\n");
    send(rig, "GS10");
    send(rig, "GS20");
    QCOMPARE(rig.clock.now() - start, Clock::Duration::zero());
    QCOMPARE(bytesOf(rig.port.written), QByteArray("ver?\r"));
    QCOMPARE(QString::fromStdString(rig.rxText.text()), portError);
    QCOMPARE(rig.channel.ReplyReceived(), false);
    // linkLost is emitted once per loss, not once for each refused send.
    QCOMPARE(linkLost, 1);

    // Opened afresh, the link is live again.
    QVERIFY(rig.channel.openPort());
    send(rig, "GS30");
    QCOMPARE(rig.channel.linkDown(), false);
    QCOMPARE(rig.reply(), QByteArray("OK\r\n"));
    // GS10 and GS20 are missing: commands refused while the link was down are dropped, not queued
    // for later.
    QCOMPARE(bytesOf(rig.port.written), QByteArray("ver?\rGS30\r"));
}

// Silence is no port error. If the time-out marked the link as down, GS20 would not be written and
// its reply would not be read.
void TestCommandChannel::timeOutOnLivePort_keepsLinkUp() {
    Rig rig;
    rig.channel.SendCommand("GS10");
    QCOMPARE(rig.channel.ReplyReceived(), false);
    QCOMPARE(rig.channel.linkDown(), false);
    rig.port.feedAfter(ticks(3), "OK\r\n");
    rig.channel.SendCommand("GS20");
    QCOMPARE(rig.reply(), QByteArray("OK\r\n"));
    QCOMPARE(bytesOf(rig.port.written), QByteArray("GS10\rGS20\r"));
}

// The reply is kept only up to kReplyLimit, but its end must be recognised however much came
// before. A check on the kept text alone would miss an ending that falls beyond the bound.
void TestCommandChannel::longReply_keptUpToBoundAndCompletedAtItsEnd_data() {
    QTest::addColumn<QByteArray>("flood");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<bool>("complete");

    const QByteArray printable(200'000, 'x');
    QTest::newRow("printable, then OK") << printable << QByteArray("\r\nOK\r\n") << true;
    QTest::newRow("NULs, then OK") << QByteArray(100'000, '\0') << QByteArray("OK\r\n") << true;
    QTest::newRow("0xFF, no terminator") << QByteArray(70'000, '\xff') << QByteArray() << false;
    // The error word counts only as the very first thing received.
    QTest::newRow("error word first, line end far away")
        << QByteArray("ER 01 ") + printable << QByteArray("\r\n") << true;
    // The bound less 4 plus the 4 bytes of "OK\r\n" fills the limit exactly, so nothing may be
    // dropped.
    QTest::newRow("exactly the bound, then OK")
        << QByteArray(static_cast<int>(CommandChannel::kReplyLimit) - 4, 'y')
        << QByteArray("OK\r\n") << true;
}

void TestCommandChannel::longReply_keptUpToBoundAndCompletedAtItsEnd() {
    QFETCH(QByteArray, flood);
    QFETCH(QByteArray, ending);
    QFETCH(bool, complete);
    const QByteArray whole = flood + ending;

    Rig rig;
    rig.port.feedAfter(ticks(2), viewOf(whole));
    rig.channel.SendCmdWOAuth("ver?");

    const auto limit = static_cast<qsizetype>(CommandChannel::kReplyLimit);
    QCOMPARE(rig.channel.ReplyReceived(), complete);
    QCOMPARE(rig.reply(), whole.left(limit));
    // The difference is negative when the reply fits. It is raised to 0 first, since converting it
    // to an unsigned size would give a huge number.
    QCOMPARE(rig.channel.ReplyDropped(),
             static_cast<std::size_t>(std::max<qsizetype>(0, whole.size() - limit)));
    QCOMPARE(static_cast<int>(rig.port.unreadCount()), 0);
    // The reply area holds a screenful at most, and says how much it left out.
    QCOMPARE(bytesOf(rig.rxText.text()), whole.left(4096) + "\n[" +
                                             QByteArray::number(whole.size() - 4096) +
                                             " more bytes not shown]");
}

void TestCommandChannel::endlessStream_waitEndsAtTimeOut_data() {
    QTest::addColumn<bool>("withoutAuth");
    QTest::addColumn<int>("timeoutTicks");
    QTest::newRow("SendCommand") << false << 300;
    QTest::newRow("SendCmdWOAuth") << true << 60;
}

void TestCommandChannel::endlessStream_waitEndsAtTimeOut() {
    QFETCH(bool, withoutAuth);
    QFETCH(int, timeoutTicks);
    Rig rig;
    // Bytes always waiting, each costing a microsecond: the wait must still see its clock.
    rig.port.stream = "KVR";
    // At a microsecond a byte, 60 ticks let about a million bytes through. A wait that looked at
    // the clock only once the port was empty would not end.
    rig.port.streamCharTime = std::chrono::microseconds(1);
    const auto start = rig.clock.ticks();

    if (withoutAuth) {
        rig.channel.SendCmdWOAuth("ver?");
    } else {
        rig.channel.SendCommand("ver?");
    }

    QCOMPARE(rig.clock.ticks() - start, timeoutTicks);
    QCOMPARE(rig.channel.ReplyReceived(), false);
    QCOMPARE(rig.channel.Reply().size(), CommandChannel::kReplyLimit);
    // Each byte the port handed out must be either kept or counted as dropped.
    QCOMPARE(rig.channel.Reply().size() + rig.channel.ReplyDropped(), rig.port.streamed);
}

void TestCommandChannel::idleFlood_readInBoundedPiecesAndDropped() {
    Rig rig;
    rig.port.feed("OK\r\n");
    rig.channel.SendCommand("GS10");
    const QByteArray flood(1'000'000, 'z');
    rig.port.feed(viewOf(flood));

    // One notification takes one piece and gives the event loop back.
    rig.port.onDataWaiting();
    // One call may read no more than kReadChunk bytes. Draining the whole million at once would
    // hold up the event loop.
    QCOMPARE(rig.port.unreadCount(), flood.size() - CommandChannel::kReadChunk);
    // Ends only because each notification takes at least one byte while some are waiting.
    while (rig.port.unreadCount() > 0) {
        rig.port.onDataWaiting();
    }
    QCOMPARE(rig.channel.Reply().size(), CommandChannel::kReplyLimit);
    // The extra 4 are the "OK\r\n" of the first send: idle bytes are added to that reply and share
    // its bound.
    QCOMPARE(rig.channel.ReplyDropped(),
             static_cast<std::size_t>(flood.size()) + 4 - CommandChannel::kReplyLimit);

    // The next send starts from nothing.
    rig.port.feedAfter(ticks(1), "OK\r\n");
    rig.channel.SendCommand("GS20");
    QCOMPARE(rig.reply(), QByteArray("OK\r\n"));
    QCOMPARE(rig.channel.ReplyDropped(), std::size_t(0));
}

void TestCommandChannel::replyArea_showsAScreenfulAndCountsTheRest_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray ver = "KVR-4100 Kestrel Summit\r\nOK\r\n";
    QTest::newRow("a real reply, unchanged") << ver << 0 << ver;
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    QByteArray lines;
    for (int i = 0; i < 50; ++i) {
        lines += "line\r\n";
    }
    // 50 lines of 6 bytes make 300. The 40 shown take 240 and leave 60. They already end in a line
    // break, so the notice needs no newline before it.
    QTest::newRow("50 lines: 40 shown")
        << lines << 0 << lines.left(40 * 6) + "[60 more bytes not shown]";
    const QByteArray oneLine(65536, 'x');
    // 65,536 - 4096 leaves 61,440 bytes kept but not shown, and the 1000 dropped bring the count
    // to 62,440. The cut falls inside a line, so a newline precedes the notice.
    QTest::newRow("one long line, and more dropped")
        << oneLine << 1000 << QByteArray(4096, 'x') + "\n[62440 more bytes not shown]";
    // The notice depends on the total left out, so it appears even when all the kept text fits.
    QTest::newRow("nothing kept left out, but some dropped")
        << QByteArray("abc") << 7 << QByteArray("abc\n[7 more bytes not shown]");
}

void TestCommandChannel::replyArea_showsAScreenfulAndCountsTheRest() {
    QFETCH(QByteArray, reply);
    QFETCH(int, dropped);
    QFETCH(QByteArray, expected);
    // The text is built from the two values alone, so this test needs no channel or port.
    QCOMPARE(bytesOf(replyAreaTextFor(viewOf(reply), static_cast<std::size_t>(dropped))), expected);
}

void TestCommandChannel::idleCollector_appendsOutsideAWaitAndNextSendClears() {
    Rig rig;
    // The unit answers after the wait has given up.
    rig.port.feedAfter(ticks(320), "OK\r\n");
    rig.channel.SendCommand("GS10");
    QCOMPARE(rig.channel.ReplyReceived(), false);
    QCOMPARE(rig.reply(), QByteArray());

    // Moves the clock from 300 to 330, past the arrival at 320. The notification then collects the
    // late reply, which also turns ReplyReceived true.
    rig.clock.advance(ticks(30));
    rig.port.onDataWaiting();
    QCOMPARE(rig.reply(), QByteArray("OK\r\n"));
    QCOMPARE(rig.channel.ReplyReceived(), true);

    // Unsolicited text while idle is appended too.
    rig.port.feed("RP");
    rig.port.onDataWaiting();
    QCOMPARE(rig.reply(), QByteArray("OK\r\nRP"));
    // The text no longer ends in a terminator, but the flag stays true: stray bytes do not undo a
    // completed reply.
    QCOMPARE(rig.channel.ReplyReceived(), true);

    // The leading blank makes leftovers visible: had "RP" survived the clear, the reply would
    // contain "RP OK\r\n" and not just " OK\r\n".
    rig.port.feedAfter(ticks(2), " OK\r\n");
    rig.channel.SendCommand("GS20");
    QCOMPARE(rig.reply(), QByteArray(" OK\r\n"));
    QCOMPARE(rig.channel.ReplyReceived(), true);
}

// Runs with a QCoreApplication and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandChannel)
#include "tst_command_channel.moc"
