// Start-up and shutdown of the whole controller: finding the unit, the default marks, the history
// list restored from the preferences folder and saved at close, and nothing sent that would
// configure the generator.
#include <algorithm>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <QtTest>

#include "app/controller.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/list_box_text.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// One program run: the serial ports with the unit on one of them, the dialogs and the controller.
struct Run {
    // The initializers run in the order the members are declared: the port needs the clock, the
    // unit needs the port, and the controller needs the port, the clock and the dialogs. Declared
    // last, the controller is also destroyed first. unitPort is the index of the port the unit is
    // attached to.
    Run(const QString& folder, std::vector<std::string> ports, int unitPort = 0)
        : port(clock, std::move(ports)),
          unit(port, unitPort),
          controller(port, clock, dialogs, folder.toStdString()) {}

    // Kept apart from the constructor so that a test can set the unit's firmware and power before
    // the search for it begins.
    void launch() { controller.start(); }

    FakeClock clock;
    FakePort port;
    ScriptedUnit unit;
    FakeDialogs dialogs;
    Controller controller;
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void launch_queriesOnlyAndDecidesDemoMode_data();
    void launch_queriesOnlyAndDecidesDemoMode();
    void launchWithUnit_showsModelAnswerAndDefaultMarks();
    void launchTwice_secondRunShowsFirstRunsHistory();
};

void TestStartup::launch_queriesOnlyAndDecidesDemoMode_data() {
    QTest::addColumn<int>("portCount");
    QTest::addColumn<int>("firmware");  // 0: the unit is switched off
    QTest::addColumn<QStringList>("transcript");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("connected");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QStringList>("portRows");

    // The transcripts in this table fit one "ver?" for each port up to the unit, one more once it
    // is found, and a closing "Model?". One port gives two, a unit on the second of two ports
    // gives three, and two silent ports give two.
    QTest::newRow("unit in range") << 1 << 30 << QStringList{"ver?", "ver?", "Model?"} << 0
                                   << "True" << true << QStringList{"0  ttyUSB0"};
    QTest::newRow("unit behind another port")
        << 2 << 30 << QStringList{"ver?", "ver?", "ver?", "Model?"} << 0 << "True" << true
        << QStringList{"0  ttyUSB0", "1  ttyUSB1"};
    // Connected and authorized are separate answers: the link works, so it shows "True", but the
    // old firmware leaves the channel unauthorized and costs one message.
    QTest::newRow("firmware too old") << 1 << 27 << QStringList{"ver?", "ver?", "Model?"} << 1
                                      << "True" << false << QStringList{"0  ttyUSB0"};
    QTest::newRow("unit switched off")
        << 2 << 0 << QStringList{"ver?", "ver?", "Model?"} << 1 << "False" << false
        << QStringList{"0  ttyUSB0", "1  ttyUSB1"};
    QTest::newRow("no port at all")
        << 0 << 30 << QStringList{"Model?"} << 1 << "False" << false << QStringList{"none"};
}

void TestStartup::launch_queriesOnlyAndDecidesDemoMode() {
    QFETCH(int, portCount);
    QFETCH(int, firmware);
    QFETCH(QStringList, transcript);
    QFETCH(int, messages);
    QFETCH(QString, connected);
    QFETCH(bool, authorized);
    QFETCH(QStringList, portRows);

    QTemporaryDir folder;
    std::vector<std::string> ports;
    for (int i = 0; i < portCount; ++i) {
        ports.push_back("ttyUSB" + std::to_string(i));
    }
    // The unit sits on the last port, so with two ports the search has to get past the first. With
    // no port the index would be -1, which max() turns into 0.
    Run run(folder.path(), ports, std::max(0, portCount - 1));
    run.unit.setFirmware(firmware);
    run.unit.poweredOff = firmware == 0;

    run.launch();

    // Queries only: nothing that would change what the generator shows.
    QCOMPARE(qsList(run.unit.transcript), transcript);
    QCOMPARE(static_cast<int>(run.dialogs.messages.size()), messages);
    QCOMPARE(qs(run.controller.link.Connected_Text.text()), connected);
    QCOMPARE(run.controller.channel.Authorized(), authorized);
    QCOMPARE(qsList(run.controller.link.PortPopup.rows()), portRows);
    // The folder is new, so there is no saved list to restore.
    QCOMPARE(run.controller.history.User_LB.rowCount(), 0);
}

void TestStartup::launchWithUnit_showsModelAnswerAndDefaultMarks() {
    QTemporaryDir folder;
    Run run(folder.path(), {"ttyUSB0"});
    // Has to come before launch(), which asks for the version and the model.
    run.unit.setFirmware(31, /*summit=*/true);

    run.launch();

    // The answer is shown as received, with its line breaks and the closing OK.
    QCOMPARE(qs(run.controller.link.RxText.text()), QString("KVR-4100 Kestrel Summit\r\nOK\r\n"));
    QVERIFY(run.controller.state.KestrelSummit);
    QCOMPARE(run.controller.link.PortPopup.selected(), 0);
    // The rate is set before the first port opens.
    QCOMPARE(qs(run.port.events.at(0)), QString("baud 115200"));
    QCOMPARE(run.port.baud, 115200);

    GeneratorState& state = run.controller.state;
    struct Expected {
        MenuItemArray* array;
        int marked;  // -1: no item marked
    };
    std::vector<Expected> expected = {
        {&state.Output, 2}, {&state.DeepColor, 0}, {&state.Channels, 0}, {&state.Gray2Color, 0},
        {&state.WSize, 3},  {&state.CBSize, 2},    {&state.GS_PLUGE, 0},
    };
    // The arrays are told apart by address: of the formats only F5994 has a mark, on its first
    // item.
    for (auto* format : state.formatArrays()) {
        expected.push_back({format, format == &state.F5994 ? 0 : -1});
    }
    // Taken by reference because the address is compared and stored. A copy would match no array
    // and be gone before the check.
    for (auto& pattern : state.patterns) {
        expected.push_back({&pattern, &pattern == &state.pattern(PatternArray::Color75) ? 0 : -1});
    }
    for (const auto& [array, marked] : expected) {
        // Collecting the marks of every item, rather than testing the wanted one, also catches a
        // second mark left in the same array.
        QStringList marks;
        for (int i = 0; i < array->count(); ++i) {
            if (array->isMarked(i)) {
                marks << QString::number(i);
            }
        }
        const QStringList wanted =
            marked < 0 ? QStringList{} : QStringList{QString::number(marked)};
        QVERIFY2(marks == wanted, qPrintable(qs(array->name()) + " marks " + marks.join(',')));
    }
}

void TestStartup::launchTwice_secondRunShowsFirstRunsHistory() {
    // Declared outside the block so that the folder outlasts the first run, which has to be
    // destroyed before the second opens the same file.
    QTemporaryDir folder;
    QStringList closedWith;
    {
        Run first(folder.path(), {"ttyUSB0"});
        first.launch();
        // Triggering a pattern item records a row by itself. With the two rows appended below,
        // that makes the three expected later.
        first.controller.state.pattern(PatternArray::Grayscale100).trigger(7);
        first.controller.history.appendUserRow({"GrayWindow%", "50"});
        first.controller.history.appendUserRow({"ColorWindow8b", "", "235", "16", "16"});
        closedWith = rowsOf(first.controller.history.User_LB);
        // Drops the events of start-up and of the trigger, so the check below sees only what
        // shutdown() does to the port.
        first.port.events.clear();

        first.controller.shutdown();

        QCOMPARE(qsList(first.port.events), (QStringList{"close", "flush"}));
        QCOMPARE(first.dialogs.messages.size(), std::size_t{0});
    }
    // Without this, two empty lists would match below and the test would pass with nothing saved.
    QCOMPARE(closedWith.size(), 3);

    Run second(folder.path(), {"ttyUSB0"});
    second.launch();

    QCOMPARE(rowsOf(second.controller.history.User_LB), closedWith);
    QCOMPARE(second.controller.history.User_LB.selectedIndex(), -1);
    // The same three queries as a start without history: restoring rows sends nothing to the
    // generator.
    QCOMPARE(qsList(second.unit.transcript), (QStringList{"ver?", "ver?", "Model?"}));
    QCOMPARE(second.dialogs.messages.size(), std::size_t{0});
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
