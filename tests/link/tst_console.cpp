// The command console: what is typed goes to the unit unchanged on Return, the raw reply appears in
// RxText, and the next key starts a new command in an emptied field.
#include <string>

#include <QtTest>

#include "link/command_channel.h"
#include "link/console.h"
#include "link/link_panel.h"
#include "link/reply_area.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Drives the console, channel and panel against a fake clock, a fake port and a scripted unit.
// Each test builds its own Rig, scripts the unit where it needs a certain answer, and then types.
// A command goes from the console's hook through the channel and the port to the unit, and the
// answer comes back through the channel's reply text. The checks follow type() directly, so the
// whole exchange has to finish inside the Return key.
constexpr char kReturn = '\r';

struct Rig {
    Rig() : port(clock), unit(port) {
        port.bind(0);
        port.open();
    }

    // Built in this order and destroyed in reverse: the port takes the clock, the unit and the
    // channel take the port, and the last two members take the channel and the panel. None may
    // move above what it uses.
    FakeClock clock;
    FakePort port;
    ScriptedUnit unit;
    LinkPanel panel;
    CommandChannel channel{port, clock};
    Subscription shown = showInReplyArea(channel.replyAreaText, panel.RxText);
    Console console{channel, panel};

    // What the text field does: the console's hook sees each key first, then the field applies
    // it (a single-line field ignores Return).
    void type(const std::string& keys) {
        for (const char key : keys) {
            // The hook has to run before the key is added. After a sent ver? the field still holds
            // ver?; on M the hook empties it and M is then added. The other way round, M would be
            // wiped as well.
            console.TxText_KeyDown(static_cast<unsigned char>(key));
            if (key != kReturn) {
                panel.TxText.setText(panel.TxText.text() + key);
            }
        }
    }

    QStringList transcript() const {
        QStringList lines;
        for (const auto& line : unit.transcript) {
            lines << qs(line);
        }
        return lines;
    }
};

}  // namespace

class TestConsole : public QObject {
    Q_OBJECT

private slots:
    void typedCommand_sentAsTypedAndReplyShown_data();
    void typedCommand_sentAsTypedAndReplyShown();
    void keyAfterSend_startsNewCommandInEmptyField();
    void secondReturn_sendsLoneCarriageReturn();
    void rxText_clearedAndRepaintedBeforeSend();
    void errorReply_shownAsItCame();
};

void TestConsole::typedCommand_sentAsTypedAndReplyShown_data() {
    QTest::addColumn<bool>("demoMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reply");

    QTest::newRow("version query") << false << "ver?"
                                   << "KVR-4100 v1.30\r\nOK\r\n";
    QTest::newRow("mixed case unchanged") << false << "mOdEl?"
                                          << "ER\r\n";
    QTest::newRow("blanks kept") << false << " GS 50 "
                                 << "OK\r\n";
    QTest::newRow("demo mode still sends") << true << "id?"
                                           << "1234\r\nOK\r\n";
}

void TestConsole::typedCommand_sentAsTypedAndReplyShown() {
    QFETCH(bool, demoMode);
    QFETCH(QString, typed);
    QFETCH(QString, reply);

    Rig rig;
    rig.channel.setAuthorized(!demoMode);
    // Scripted under the text without its Return, the form in which the transcript also holds a
    // command.
    rig.unit.replies[typed.toStdString()] = reply.toStdString();

    rig.type(typed.toStdString() + kReturn);

    QCOMPARE(qs(rig.port.written), typed + "\r");
    QCOMPARE(rig.transcript(), QStringList{typed});
    QCOMPARE(qs(rig.panel.RxText.text()), reply);
    // The command stays visible until the next key.
    QCOMPARE(qs(rig.panel.TxText.text()), typed);
    QCOMPARE(rig.channel.Authorized(), !demoMode);
}

void TestConsole::keyAfterSend_startsNewCommandInEmptyField() {
    Rig rig;

    rig.type("ver?\r");
    rig.type("M");

    QCOMPARE(qs(rig.panel.TxText.text()), QString("M"));
    // Added to the M already in the field, so the unit gets Model? and not ver?Model?.
    rig.type("odel?\r");
    QCOMPARE(rig.transcript(), (QStringList{"ver?", "Model?"}));
    QCOMPARE(qs(rig.panel.RxText.text()), QString("KVR-4100 Kestrel Summit\r\nOK\r\n"));
}

void TestConsole::secondReturn_sendsLoneCarriageReturn() {
    Rig rig;

    // The second Return is also the next key after a send: it empties the field first and then
    // sends what is left, which is nothing but the carriage return.
    rig.type("ver?\r\r");

    QCOMPARE(qs(rig.port.written), QString("ver?\r\r"));
    QCOMPARE(rig.transcript(), (QStringList{"ver?", ""}));
    QCOMPARE(qs(rig.panel.TxText.text()), QString());
    QCOMPARE(qs(rig.panel.RxText.text()), QString("OK\r\n"));
}

void TestConsole::rxText_clearedAndRepaintedBeforeSend() {
    Rig rig;
    rig.unit.silentFor.insert("id?");
    rig.panel.RxText.setText("an earlier reply");
    QStringList shownAtRepaint;
    // Stays in place if no repaint comes, so the first comparison below fails before first() is
    // called on an empty list.
    QString writtenAtFirstRepaint = "not repainted";
    auto repaint = rig.panel.RxText.repaintRequested.connect([&] {
        if (shownAtRepaint.isEmpty()) {
            writtenAtFirstRepaint = qs(rig.port.written);
        }
        shownAtRepaint << qs(rig.panel.RxText.text());
    });

    rig.type("id?\r");

    // Emptied on screen before the wait, and nothing left after a silent time-out.
    QCOMPARE(writtenAtFirstRepaint, QString());
    QCOMPARE(shownAtRepaint.first(), QString());
    QCOMPARE(shownAtRepaint.last(), QString());
    QCOMPARE(qs(rig.panel.RxText.text()), QString());
}

void TestConsole::errorReply_shownAsItCame() {
    Rig rig;
    rig.unit.replies["bogus"] = "ER 02 unknown command\r\n";

    rig.type("bogus\r");

    QCOMPARE(qs(rig.panel.RxText.text()), QString("ER 02 unknown command\r\n"));
}

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
