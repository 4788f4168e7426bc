// kvr4100-ctl as a script or test bench runs it: the real program on the emulator's pty. It sends
// what the window sends for the same choices (the menus, the HDR and User Values tabs, the history
// list's replay), refuses what the window would disable or refuse before anything goes out, and
// tells a missing unit by its exit status.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "history/history_file.h"
#include "support/controller_on_emulator.h"
#include "support/ctl_process.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"

using kvr::test::afterScan;
using kvr::test::CtlRun;
using kvr::test::EmulatorProcess;
using kvr::test::qsList;
using kvr::test::runCtl;
using kvr::test::runCtlOnPort;

namespace {}  // namespace

class TestCtlE2e : public QObject {
    Q_OBJECT

private slots:
    void choices_sendWhatTheWindowSends();
    void choiceTheWindowWouldDisable_refusedBeforeAnythingIsSent();
    void script_runsInOneSessionAndStopsAtTheRefusedLine();
    void portsInfoAndSend_printTheUnitsReplies();
    void noUnit_exitStatusThree();
    void silentPortsAroundUnit_onlyTheUnitHearsMoreThanTheQuery();
    void portsWithSilentPortsAroundUnit_listsEachAskedAtOnce();
    void userHdrPlay_sendWhatTheTabsAndHistoryListSend();
    void play_hostileCell_stopsAtItsRowBeforeAnyOfItsLines();
    void play_unknownPatternName_saysNothingWasSent();
    void refusedValue_nothingSent_data();
    void refusedValue_nothingSent();
    void script_stopsAtARefusedHdrLine();
};

void TestCtlE2e::choices_sendWhatTheWindowSends() {
    const QStringList script{"format 1080p50", "output RGB-PC", "deep-color 10-bit/30-bit",
                             "pattern \"Grayscale 0%-100%/50% Window\""};
    EmulatorProcess ctlUnit({"--firmware", "30"});
    QVERIFY2(!ctlUnit.devicePath().empty(), qPrintable(ctlUnit.errorText()));
    const CtlRun run =
        runCtlOnPort(ctlUnit.devicePath(), {"script", "-"}, script.join('\n').toUtf8() + "\n");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The same choices through the window's own controller, on a unit of its own.
    EmulatorProcess windowUnit({"--firmware", "30"});
    QTemporaryDir preferences;
    kvr::test::ControllerOnEmulator window(windowUnit.devicePath(), preferences.path());
    window.controller.start();
    kvr::GeneratorState& state = window.controller.state;
    window.controller.EnableMenuItems();
    state.F50.trigger(1);
    window.controller.EnableMenuItems();
    state.Output.trigger(4);
    window.controller.EnableMenuItems();
    state.DeepColor.trigger(1);
    window.controller.EnableMenuItems();
    state.pattern(kvr::PatternArray::Grayscale100).trigger(7);

    QVERIFY(afterScan(windowUnit).size() > 4);
    QCOMPARE(afterScan(ctlUnit), afterScan(windowUnit));
}

void TestCtlE2e::choiceTheWindowWouldDisable_refusedBeforeAnythingIsSent() {
    EmulatorProcess emulator({"--firmware", "30", "--edition", "kestrel"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const CtlRun run = runCtlOnPort(emulator.devicePath(), {"format", "2160p59.94"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("needs a Kestrel Summit"), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(afterScan(emulator), QStringList{});

    const CtlRun unknown = runCtlOnPort(emulator.devicePath(), {"format", "1081p"});
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.err.contains("there is no format \"1081p\""), qPrintable(unknown.err));
}

void TestCtlE2e::script_runsInOneSessionAndStopsAtTheRefusedLine() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir dir;
    const QString path = dir.filePath("steps.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Rec 2020 is not set here, so the refusal comes from the 4:2:2 output chosen on line 2: deep
    // colour does not apply to it, a rule that holds only because both lines share one session.
    file.write(
        "# bench steps\n"
        "output \"YCbCr 4:2:2 8-bit\"\n"
        "\n"
        "deep-color 10-bit/30-bit   # refused\n"
        "format 1080p50\n");
    file.close();

    const CtlRun run = runCtlOnPort(emulator.devicePath(), {"--json", "script", path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("steps.txt line 4: ") &&
                 run.err.contains("deep colour does not apply to the 4:2:2 outputs"),
             qPrintable(run.err));
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json["status"].toInt(), 2);
    QCOMPARE(json["lines"].toArray().size(), 2);
    QCOMPARE(json["lines"].toArray()[0].toObject()["output"].toString(),
             QStringLiteral("YCbCr 4:2:2 8-bit"));
    // The output went out; nothing of the refused line nor of the line after it.
    QCOMPARE(afterScan(emulator), (QStringList{"YCC422B8", "YCbCr422"}));
}

void TestCtlE2e::portsInfoAndSend_printTheUnitsReplies() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const CtlRun info = runCtlOnPort(emulator.devicePath(), {"info"});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QCOMPARE(info.out, QStringLiteral("model: KVR-4100 Kestrel Summit\n"
                                      "id: ID 4100-000123\n"
                                      "generator firmware: KVR-4100 v1.30\n"
                                      "analyzer firmware: ANZ v1.05\n"
                                      "edition: Kestrel Summit\n"));

    const CtlRun ports = runCtlOnPort(emulator.devicePath(), {"ports"});
    QVERIFY2(ports.exitCode == 0, qPrintable(ports.err));
    QVERIFY2(ports.out.startsWith(QString::fromStdString(emulator.devicePath()) +
                                  "  KVR-4100 Kestrel Summit, generator KVR-4100 v1.30, "
                                  "analyzer ANZ v1.05\n"),
             qPrintable(ports.out));

    const CtlRun send = runCtlOnPort(emulator.devicePath(), {"--json", "send", "GS10", "bogus"});
    QVERIFY2(send.exitCode == 0, qPrintable(send.err));
    const QJsonArray replies =
        QJsonDocument::fromJson(send.out.toUtf8()).object()["replies"].toArray();
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies[0].toObject()["sent"].toString(), QStringLiteral("GS10"));
    QCOMPARE(replies[0].toObject()["reply"].toString(), QStringLiteral("OK"));
}

void TestCtlE2e::noUnit_exitStatusThree() {
    EmulatorProcess emulator({"--silent"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const CtlRun run = runCtlOnPort(emulator.devicePath(), {"--quiet", "format", "1080p50"});
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err, QString());
    QVERIFY(!afterScan(emulator).contains("1080p50"));
}

void TestCtlE2e::silentPortsAroundUnit_onlyTheUnitHearsMoreThanTheQuery() {
    // The scan shares the window's: every port is asked at once, the one after the unit too.
    EmulatorProcess silentA({"--silent"});
    EmulatorProcess unit({"--firmware", "30"});
    EmulatorProcess silentB({"--silent"});
    QStringList arguments;
    for (const EmulatorProcess* emulator : {&silentA, &unit, &silentB}) {
        QVERIFY2(!emulator->devicePath().empty(), qPrintable(emulator->errorText()));
        arguments << "--port" << QString::fromStdString(emulator->devicePath());
    }
    const CtlRun run = runCtl(arguments + QStringList{"send", "GS10"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(afterScan(unit), QStringList{"GS10"});
    QCOMPARE(qsList(silentA.transcript()), QStringList{"ver?"});
    // Not waited for: its emulator may log the line after the program has ended.
    QTRY_COMPARE(qsList(silentB.transcript()), QStringList{"ver?"});
}

void TestCtlE2e::portsWithSilentPortsAroundUnit_listsEachAskedAtOnce() {
    EmulatorProcess silentA({"--silent"});
    EmulatorProcess unit({"--firmware", "30"});
    EmulatorProcess silentB({"--silent"});
    EmulatorProcess silentC({"--silent"});
    QStringList arguments;
    for (const EmulatorProcess* emulator : {&silentA, &unit, &silentB, &silentC}) {
        QVERIFY2(!emulator->devicePath().empty(), qPrintable(emulator->errorText()));
        arguments << "--port" << QString::fromStdString(emulator->devicePath());
    }
    QElapsedTimer elapsed;
    elapsed.start();
    const CtlRun run = runCtl(arguments + QStringList{"ports"});
    const qint64 elapsedMs = elapsed.elapsed();
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, QString::fromStdString(silentA.devicePath()) + "\n" +
                          QString::fromStdString(unit.devicePath()) +
                          "  KVR-4100 Kestrel Summit, generator KVR-4100 v1.30, analyzer ANZ "
                          "v1.05\n" +
                          QString::fromStdString(silentB.devicePath()) + "\n" +
                          QString::fromStdString(silentC.devicePath()) + "\n");
    for (const EmulatorProcess* silent : {&silentA, &silentB, &silentC}) {
        QCOMPARE(qsList(silent->transcript()), QStringList{"ver?"});
    }
    // Asked one after the other, each silent port costs a whole reply time-out (1 s): three of them
    // 3 s. Asked at once they cost 1 s together, with the program's start on top. The bound halves
    // the difference, so a loaded machine leaves the one a second's room and the other fails it by
    // as much.
    QVERIFY2(elapsedMs < 2000, qPrintable(QString::number(elapsedMs) + " ms"));
}

namespace {

// A text file in dir; returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        return {};
    }
    return path;
}

// The history file's rows put in the window's list as "Append" does, then replayed with Send on
// the first of them and Send Next for each next one, as a person steps through them.
void replayInWindow(kvr::Controller& controller, const QString& path) {
    kvr::HistoryFileRead read = kvr::readHistoryFile(path.toStdString());
    QVERIFY2(read.problem.empty(), read.problem.c_str());
    kvr::ListBox& list = controller.history.User_LB;
    const int first = list.rowCount();
    const int count = static_cast<int>(read.rows.size());
    list.appendRows(std::move(read.rows));
    list.select(first);
    controller.history.Send_PB.click();
    for (int row = 1; row < count; ++row) {
        controller.history.SendNext_PB.click();
    }
}

// What the window's list sends after the scan when it replays the file, on a unit of its own.
QStringList sentByTheWindowsList(const QString& path) {
    EmulatorProcess unit({"--firmware", "30"});
    QTemporaryDir preferences;
    kvr::test::ControllerOnEmulator window(unit.devicePath(), preferences.path());
    window.controller.start();
    replayInWindow(window.controller, path);
    return afterScan(unit);
}

}  // namespace

void TestCtlE2e::userHdrPlay_sendWhatTheTabsAndHistoryListSend() {
    QTemporaryDir dir;
    const QString history = writeFile(dir, "bench history.txt",
                                      "ColorBars75,,,,\n"
                                      "GrayWindow8b,235,,,\n"
                                      "ColorField10b,,940,64,64\n"
                                      "RedWindow75\n");
    QVERIFY(!history.isEmpty());
    const QStringList script{
        "user window --mode 8-bit --levels 235",
        "user color-window --levels 235,16,16",
        "user checkerboard --mode percent --levels 150",
        "hdr HDR10_1 --max-l 4000 --min-l 0.005 --max-cll 1000 --max-fall 400 "
        "--primaries \"Rec 709\" --red 0.6400,0.3300 --eotf \"TG HDR\"",
        // On already: the edited set goes out as "Update" sends it.
        "hdr HDR10_1 --max-fall 300",
        "hdr HDR10_2 --white 0.3127,0.3290",
        "hdr HLG",
        "hdr Off",
        "play \"" + history + "\" --delay-ms 1",
    };
    EmulatorProcess ctlUnit({"--firmware", "30"});
    QVERIFY2(!ctlUnit.devicePath().empty(), qPrintable(ctlUnit.errorText()));
    const CtlRun run =
        runCtlOnPort(ctlUnit.devicePath(), {"script", "-"}, script.join('\n').toUtf8() + "\n");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("row 4: "), qPrintable(run.out));

    // The same through the tabs' own controls and the history list, on a unit of its own.
    EmulatorProcess windowUnit({"--firmware", "30"});
    QTemporaryDir preferences;
    kvr::test::ControllerOnEmulator window(windowUnit.devicePath(), preferences.path());
    kvr::Controller& controller = window.controller;
    controller.start();
    kvr::UserLevelsPanel& user = controller.userLevels;
    user.UserValuesRB.select(1);
    user.Gray_TF.setText("235");
    user.Window_BB.click();
    user.Red_TF.setText("235");
    user.Green_TF.setText("16");
    user.Blue_TF.setText("16");
    user.ColorWindow_BB.click();
    user.UserValuesRB.select(0);
    user.Gray_TF.setText("150");
    user.Checkerbd_BB.click();

    kvr::HdrPanel& hdr = controller.hdr;
    hdr.set1.R709_Primaries.click();
    hdr.set1.Red_x.setText("0.6400");
    hdr.set1.Red_y.setText("0.3300");
    hdr.set1.MaxL.setText("4000");
    hdr.set1.MinL.setText("0.005");
    hdr.set1.MaxCLL.setText("1000");
    hdr.set1.MaxFALL.setText("400");
    hdr.set1.EOTF_RB.select(1);
    controller.state.HDR_RB.select(1);
    hdr.set1.MaxFALL.setText("300");
    hdr.Update_PB.click();
    hdr.set2.White_x.setText("0.3127");
    hdr.set2.White_y.setText("0.3290");
    controller.state.HDR_RB.select(2);
    controller.state.HDR_RB.select(3);
    controller.state.HDR_RB.select(0);
    replayInWindow(controller, history);

    const QStringList sent = afterScan(windowUnit);
    QVERIFY(sent.contains("HDR_MaxFALL") && sent.contains("300") && sent.contains("UColorWin"));
    QCOMPARE(afterScan(ctlUnit), sent);
}

void TestCtlE2e::play_hostileCell_stopsAtItsRowBeforeAnyOfItsLines() {
    QTemporaryDir dir;
    // Row 2's grey level, sent as written in percent mode, carries an escape sequence.
    const QString history = writeFile(dir, "hostile.txt",
                                      "ColorBars75,,,,\n"
                                      "GrayWindow%,50\x1b[2J,,,\n"
                                      "RedWindow75,,,,\n");
    QVERIFY(!history.isEmpty());
    EmulatorProcess ctlUnit({"--firmware", "30"});
    QVERIFY2(!ctlUnit.devicePath().empty(), qPrintable(ctlUnit.errorText()));
    const CtlRun run = runCtlOnPort(ctlUnit.devicePath(), {"play", history});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("hostile.txt row 2: History row 2 was not sent: its Gray cell holds "
                              "a control character or a character outside ASCII"),
             qPrintable(run.err));
    QVERIFY2(run.out.startsWith("row 1: ") && !run.out.contains("row 2"), qPrintable(run.out));

    // The window's list sends row 1, refuses row 2, and (stepping on) row 3 would follow; the
    // program stops at the refused row, so it sent row 1's lines alone.
    const QString firstRow = writeFile(dir, "first.txt", "ColorBars75,,,,\n");
    const QStringList sent = afterScan(ctlUnit);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent, sentByTheWindowsList(firstRow));
    QVERIFY(!sent.contains("UvalWindow"));
}

void TestCtlE2e::play_unknownPatternName_saysNothingWasSent() {
    QTemporaryDir dir;
    // "Window" is a button's caption, not a name the list records; a misspelt or empty name is
    // the same to the replay: nothing to send, as the window's list sends nothing for it.
    const QString history = writeFile(dir, "captions.txt",
                                      "ColorBars75,,,,\n"
                                      "Window,50,,,\n"
                                      ",,,,\n"
                                      "GrayWindow%,50,,,\n");
    QVERIFY(!history.isEmpty());
    EmulatorProcess ctlUnit({"--firmware", "30"});
    QVERIFY2(!ctlUnit.devicePath().empty(), qPrintable(ctlUnit.errorText()));
    const CtlRun run = runCtlOnPort(ctlUnit.devicePath(), {"play", history});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(afterScan(ctlUnit), sentByTheWindowsList(history));

    // Each row as listed, and its JSON entry's count of the lines it sent.
    const CtlRun json = runCtlOnPort(ctlUnit.devicePath(), {"--json", "play", history});
    QVERIFY2(json.exitCode == 0, qPrintable(json.err));
    const QJsonArray played =
        QJsonDocument::fromJson(json.out.toUtf8()).object()["played"].toArray();
    const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts);
    // Why nothing was sent; empty for a row that was shown.
    const QStringList nothingSent{
        {}, "no pattern is named \"Window\"", "its Pattern cell is empty", {}};
    QCOMPARE(rows.size(), nothingSent.size());
    QCOMPARE(played.size(), nothingSent.size());
    for (qsizetype i = 0; i < nothingSent.size(); ++i) {
        const int lines = played[i].toObject()["lines"].toInt(-1);
        if (nothingSent[i].isEmpty()) {
            QVERIFY2(!rows[i].contains("nothing sent"), qPrintable(rows[i]));
            QVERIFY2(lines > 0, qPrintable(rows[i]));
        } else {
            QCOMPARE(rows[i], QStringLiteral("row %1: nothing sent, ").arg(i + 1) + nothingSent[i]);
            QCOMPARE(lines, 0);
        }
    }
}

void TestCtlE2e::refusedValue_nothingSent_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");

    QTest::newRow("Max L with a control character")
        << QStringList{"hdr", "HDR10_1", "--max-l", "1000\x01"}
        << "HDR10_1 was not sent: its Max L field holds a control character or a character "
           "outside ASCII";
    QTest::newRow("Max FALL outside ASCII")
        << QStringList{"hdr", "HDR10_2", "--max-fall", QStringLiteral("400\u00b5")}
        << "HDR10_2 was not sent: its Max FALL field holds a control character";
    QTest::newRow("metadata for HLG") << QStringList{"hdr", "HLG", "--max-l", "1000"}
                                      << "the metadata options go with HDR10_1 or HDR10_2";
    QTest::newRow("a level with a slip") << QStringList{"user", "window", "--levels", "23S"}
                                         << "a level is a whole number, not \"23S\"";
    QTest::newRow("one level for a colour")
        << QStringList{"user", "color-field", "--mode", "10-bit", "--levels", "940"}
        << "color-field takes three levels";
    QTest::newRow("unreadable history")
        << QStringList{"play", "/nonexistent/history.txt"} << "the history could not be read from";
}

void TestCtlE2e::refusedValue_nothingSent() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const CtlRun run = runCtlOnPort(emulator.devicePath(), arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(afterScan(emulator), QStringList{});
}

void TestCtlE2e::script_stopsAtARefusedHdrLine() {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "hdr-steps.txt",
                                   "user window --mode percent --levels 50\n"
                                   "hdr HDR10_2 --max-cll \"1000\xc2\xb5\"\n"
                                   "format 1080p50\n");
    QVERIFY(!path.isEmpty());
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const CtlRun run = runCtlOnPort(emulator.devicePath(), {"script", path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("hdr-steps.txt line 2: HDR10_2 was not sent: its Max CLL field"),
             qPrintable(run.err));
    // Line 1's pattern went out; nothing of line 2 nor of line 3.
    QCOMPARE(afterScan(emulator), (QStringList{"NormalGS", "UvalWindow", "50", "GSUser"}));
}

QTEST_MAIN(TestCtlE2e)
#include "tst_ctl_e2e.moc"
