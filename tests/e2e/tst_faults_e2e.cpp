// The unit misbehaving on purpose, end to end: the real window on the emulator's faults (silence,
// error replies, slow and noisy replies, a hang-up in the middle of a long handler), then the
// Reconnect button against a fresh unit. Every step is delivered through the event loop while a
// probe timer measures how long the loop ever went without a turn.
#include <chrono>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/preferences_file.h"
#include "catalogue/pattern_catalogue.h"
#include "hdr/hdr_rig.h"
#include "link/clock.h"
#include "link/command_channel.h"
#include "link/connection.h"
#include "support/emulator_process.h"
#include "support/fake_dialogs.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"

using kvr::test::EmulatorProcess;
using kvr::test::qs;
using kvr::test::qsList;

namespace {

enum class Scenario { FormatChange, Hdr10Set1, HistoryReplay, GrayscaleRun };

const QStringList kScan = {"ver?", "ver?", "Model?"};
// Two patterns chosen from the menus: two history rows.
const QStringList kRecording = {"NormalGS", "GS50", "NormalGS", "GS10"};
const QStringList kFormatChange = {"HDFR59.94", "1080p60"};
// The replay of the two rows (Send Next past the end of the list sends nothing).
const QStringList kReplay = kRecording;
const QString kPortError = qs(kvr::CommandChannel::kPortErrorText);
// The largest pause of the event loop allowed while the program talks to a failing unit. What
// this tells apart is a window frozen in a reply time-out (a send that waits after the link is
// down costs a whole second for a query, five for a command) from a busy machine: a handler's
// round trips take a few milliseconds each, and a loaded 2-core machine running the suite two
// at a time (or an AddressSanitizer build, two to three times slower) stretches a turn to tens of
// milliseconds. Half the shortest time-out leaves a wide margin on both sides.
constexpr qint64 kMaxGapMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(
        kvr::Clock::kTick * kvr::CommandChannel::kSendCmdWOAuthTimeoutTicks / 2)
        .count();

QStringList grayscaleRunStart() {
    return {"@InType?", "@BitDepth?", "UColorRGB10", "006400640064", "@Cval?", "UColorRGB10"};
}

// Every command line the scenarios send, each to be answered with an error.
QStringList errorOnEverything() {
    QStringList options;
    for (const QString& line : kRecording + kFormatChange) {
        options << "--error-on" << line;
    }
    return options;
}

// Runs the steps one per turn of the event loop, a short pause apart, and returns the largest
// time the loop went without turning meanwhile.
qint64 runInEventLoop(const std::vector<std::function<void()>>& steps) {
    QEventLoop loop;
    QElapsedTimer sinceTurn;
    qint64 largestGap = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { largestGap = std::max(largestGap, sinceTurn.restart()); });
    std::size_t next = 0;
    QTimer stepper;
    stepper.setInterval(40);
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (next == steps.size()) {
            loop.quit();
            return;
        }
        steps[next++]();
    });
    sinceTurn.start();
    probe.start();
    stepper.start();
    loop.exec();
    return std::max(largestGap, sinceTurn.elapsed());
}

}  // namespace

class TestFaultsE2e : public QObject {
    Q_OBJECT

private slots:
    void unitFault_windowResponsiveAndTruthfulThenReconnects_data();
    void unitFault_windowResponsiveAndTruthfulThenReconnects();
};

void TestFaultsE2e::unitFault_windowResponsiveAndTruthfulThenReconnects_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("scenario");
    // Every line the faulty unit received.
    QTest::addColumn<QStringList>("received");
    // Connected_Text and RxText once the scenario is over, and the messages shown.
    QTest::addColumn<QString>("connected");
    QTest::addColumn<QString>("rxText");
    QTest::addColumn<QStringList>("messages");

    const QString model = "KVR-4100 Kestrel Summit\r\nOK\r\n";
    const auto format = static_cast<int>(Scenario::FormatChange);
    const QStringList none;
    const QStringList noUnit{qs(kvr::Connection::kNoUnitMessage)};
    // The scan of a port that gives no unit's answer: "ver?", then the model question that ends
    // every scan; demo mode then sends nothing more.
    const QStringList scanFindsNoUnit = {"ver?", "Model?"};

    QTest::newRow("silent unit") << QStringList{"--silent"} << format << scanFindsNoUnit << "False"
                                 << "" << noUnit;
    QTest::newRow("error reply to everything")
        << errorOnEverything() << format << kScan + kRecording + kFormatChange << "True" << model
        << none;
    QTest::newRow("byte-by-byte replies")
        << QStringList{"--byte-by-byte"} << format << kScan + kRecording + kFormatChange << "True"
        << model << none;
    // A version answer must begin with the model name; noise in front of it is no unit.
    QTest::newRow("stray bytes before each reply")
        << QStringList{"--stray", "\\x07noise\\r\\n"} << format << scanFindsNoUnit << "False"
        << "\anoise\r\n" + model << noUnit;

    // A hang-up after the recording and the first lines of a multi-line handler: the rest of
    // the handler returns at once and writes nothing.
    const auto hangUpAfter = [](const QStringList& handlerLines) {
        return QStringList{"--hangup-after",
                           QString::number(kScan.size() + kRecording.size() + handlerLines.size())};
    };
    const QStringList formatPart = kFormatChange.mid(0, 1);
    QTest::newRow("hang-up in a format change")
        << hangUpAfter(formatPart) << format << kScan + kRecording + formatPart << "False"
        << kPortError << none;
    const QStringList hdrPart =
        (QStringList{"HDR10_1", "Rec2020"} + kvr::test::defaultSetLines(1)).mid(0, 5);
    QTest::newRow("hang-up in HDR10_1")
        << hangUpAfter(hdrPart) << static_cast<int>(Scenario::Hdr10Set1)
        << kScan + kRecording + hdrPart << "False" << kPortError << none;
    const QStringList replayPart = kReplay.mid(0, 3);
    QTest::newRow("hang-up in a history replay")
        << hangUpAfter(replayPart) << static_cast<int>(Scenario::HistoryReplay)
        << kScan + kRecording + replayPart << "False" << kPortError << none;
    const QStringList runPart = grayscaleRunStart();
    // The run goes on to its end; its first step was measured, and its last words say how many
    // were not, with the link's own message kept below them.
    QTest::newRow("hang-up in a grayscale run")
        << hangUpAfter(runPart) << static_cast<int>(Scenario::GrayscaleRun)
        << kScan + kRecording + runPart << "False"
        << "Grayscale run: no measurement for 10 of 11 steps (10 no reply).\n" + kPortError << none;
}

void TestFaultsE2e::unitFault_windowResponsiveAndTruthfulThenReconnects() {
    QFETCH(QStringList, faults);
    QFETCH(int, scenario);
    QFETCH(QStringList, received);
    QFETCH(QString, connected);
    QFETCH(QString, rxText);
    QFETCH(QStringList, messages);

    // The program opens a link the test points at a fresh unit later, as a user plugs a
    // power-cycled unit back into the same socket.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyKVR");
    EmulatorProcess faulty(faults);
    QVERIFY2(!faulty.devicePath().empty(), qPrintable(faulty.errorText()));
    EmulatorProcess fresh;
    QVERIFY2(!fresh.devicePath().empty(), qPrintable(fresh.errorText()));
    QVERIFY(QFile::link(qs(faulty.devicePath()), device));

    kvr::test::WindowOnEmulator program(device.toStdString(), dir.path());
    kvr::Controller& controller = program.controller;
    kvr::MainWindow& window = program.window;
    const auto button = [&window](const char* name) {
        return window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    const auto choosePattern = [&](int index) {
        const auto& grey = controller.state.pattern(kvr::PatternArray::Grayscale100);
        auto* action = window.findChild<QAction*>(qs(grey.name()) + QString("(%1)").arg(index));
        QVERIFY(action != nullptr);
        controller.EnableMenuItems();
        QVERIFY(action->isEnabled());
        action->trigger();
    };

    std::vector<kvr::ListBox::Row> recorded;
    QString connectedAfter, rxTextAfter;
    QStringList messagesAfter;
    std::vector<std::function<void()>> steps = {
        [&] { choosePattern(7); },
        [&] { choosePattern(3); },
        [&] {
            for (int r = 0; r < controller.history.User_LB.rowCount(); ++r) {
                recorded.push_back(controller.history.User_LB.row(r));
            }
        },
    };
    switch (static_cast<Scenario>(scenario)) {
        case Scenario::FormatChange:
            steps.push_back([&] { QVERIFY(program.choose("Format5994", "1080p59.94")); });
            break;
        case Scenario::Hdr10Set1:
            steps.push_back([&] {
                window.tabs()->setCurrentIndex(kvr::MainWindow::HdrTab);
                button("HDR_RB(1)")->click();
            });
            break;
        case Scenario::HistoryReplay:
            steps.push_back([&] {
                controller.history.User_LB.select(0);
                button("Send_PB")->click();
            });
            steps.push_back([&] { button("SendNext_PB")->click(); });
            steps.push_back([&] { button("SendNext_PB")->click(); });
            break;
        case Scenario::GrayscaleRun:
            steps.push_back([&] {
                window.tabs()->setCurrentIndex(kvr::MainWindow::AnalyzerTab);
                button("AnzGrayscale_BB")->click();
            });
            break;
    }
    steps.push_back([&] {
        // The user goes to the USB tab to read the reply area and reconnect.
        program.showTab(kvr::MainWindow::UsbTab);
        connectedAfter = program.label("Connected_Text");
        rxTextAfter = window.findChild<QPlainTextEdit*>("RxText")->toPlainText();
        messagesAfter = qsList(program.dialogs.messages);
        // What remains is the link to the fresh unit; the old one is not used again.
        QVERIFY(QFile::remove(device));
        QVERIFY(QFile::link(qs(fresh.devicePath()), device));
        button("ConnectPB")->click();
    });
    steps.push_back([&] { choosePattern(7); });
    // Long enough for the coalesced history write.
    for (int i = 0; i < 20; ++i) {
        steps.push_back([] {});
    }

    const qint64 largestGap = runInEventLoop(steps);
    if (QTest::currentTestFailed()) {
        return;
    }

    QVERIFY2(largestGap < kMaxGapMs,
             qPrintable(QString("the event loop stood still for %1 ms").arg(largestGap)));
    QCOMPARE(qsList(faulty.transcript()), received);
    // Nothing was written once the link was known to be down; of what the program wrote, only the
    // line the hang-up caught never reached a unit, and the fresh unit got nothing stale.
    QStringList written;
    for (const auto& write : program.port.writes()) {
        QVERIFY2(!write.afterLinkDown, write.bytes.c_str());
        QVERIFY(write.bytes.ends_with('\r'));
        written << qs(write.bytes).chopped(1);
    }
    const QStringList freshReceived = qsList(fresh.transcript());
    QCOMPARE(written.mid(0, received.size()), received);
    QCOMPARE(written.mid(written.size() - freshReceived.size()), freshReceived);
    QVERIFY2(written.size() - received.size() - freshReceived.size() <= 1,
             qPrintable(written.join(' ')));
    QCOMPARE(connectedAfter, connected);
    QCOMPARE(rxTextAfter, QString(rxText).remove('\r'));
    QCOMPARE(messagesAfter, messages);

    // The history on disk holds every row recorded before the fault.
    QVERIFY(recorded.size() >= 2);
    kvr::test::FakeDialogs dialogs;
    kvr::PreferencesFile file(dialogs, dir.path().toStdString());
    kvr::ListBox onDisk(kvr::HistoryList::kColumnCount);
    file.OpenPrefFile(onDisk);
    QVERIFY(static_cast<std::size_t>(onDisk.rowCount()) >= recorded.size());
    for (std::size_t r = 0; r < recorded.size(); ++r) {
        QCOMPARE(qsList(onDisk.row(static_cast<int>(r))), qsList(recorded[r]));
    }
    QCOMPARE(dialogs.messages.size(), std::size_t{0});

    // Reconnect found the fresh unit, and the next choice reached it.
    QCOMPARE(program.label("Connected_Text"), QString("True"));
    QCOMPARE(freshReceived, kScan + kRecording.mid(0, 2));
    QCOMPARE(qsList(program.dialogs.messages), messages);
    controller.shutdown();
}

QTEST_MAIN(TestFaultsE2e)
#include "tst_faults_e2e.moc"
