// kvr4100-ctl verify as a test bench runs it: the real program on the emulator's pty, with a device
// under test that passes, one that is off by a gain, one whose YCbCr input the Colors run cannot
// compare, and a unit that hangs up in the middle; the exit status and the report files say which.
#include <algorithm>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/controller_on_emulator.h"
#include "support/ctl_process.h"
#include "support/emulator_process.h"

using kvr::test::afterScan;
using kvr::test::CtlRun;
using kvr::test::EmulatorProcess;
using kvr::test::runCtlOnPort;

namespace {

// An unreadable file or malformed JSON gives an empty object, whose missing keys read as empty
// strings, zeros and empty arrays, so a report that was not written fails the caller's comparisons
// instead of crashing the test.
QJsonObject readJson(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// Rows are separated by CRLF, and skipping empty parts drops the piece after the final one, so the
// list size is the number of rows, the header included. A file that cannot be opened gives an
// empty list; callers check the size before they index.
QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

// "run step component" of every component with the given verdict.
QStringList componentsWithVerdict(const QJsonObject& report, const QString& verdict) {
    QStringList found;
    // A report without "steps" yields no matches, which looks the same as no component having the
    // verdict. The tests therefore also check the result, the step count or a match that must
    // exist.
    for (const QJsonValue& step : report["steps"].toArray()) {
        for (const QJsonValue& component : step["components"].toArray()) {
            if (component["verdict"].toString() == verdict) {
                found << step["run"].toString() + ' ' + step["step"].toString() + ' ' +
                             component["name"].toString();
            }
        }
    }
    return found;
}

}  // namespace

// The exit status is the common thread: 0 when the measurements pass or nothing could be compared,
// 1 when a step is outside the tolerance, 2 when the request is refused, 3 when the link is lost.
// Each test starts its own emulators, so transcripts and hang-up counts begin afresh.
class TestCtlVerifyE2e : public QObject {
    Q_OBJECT

private slots:
    void passingUnit_exitZeroWithEveryStepInBothReports();
    void onePair_sendsWhatTheWindowSends();
    void dutGain_exitOneAndTheReportNamesTheFailingSteps();
    void ycbcrInput_colorsNotComparedAndDecideNothing();
    void unitHangsUpMidRun_exitThreeAndThePartialReportSaysWhere();
    void badOptionsOrDisabledChoice_exitTwo_data();
    void badOptionsOrDisabledChoice_exitTwo();
};

void TestCtlVerifyE2e::passingUnit_exitZeroWithEveryStepInBothReports() {
    EmulatorProcess emulator({"--firmware", "30"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir dir;
    // Two formats by two outputs make four pairs, each with a Grayscale and a Colors run. One
    // report path is passed as a separate argument and the other joined with "=", so both
    // spellings are exercised.
    const CtlRun run = runCtlOnPort(
        emulator.devicePath(), {"verify", "--formats", "1080p59.94,1080p50", "--outputs",
                                "RGB-Video,RGB-PC", "--settle-ms", "0", "--csv",
                                dir.filePath("bench.csv"), "--json=" + dir.filePath("bench.json")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // Standard error is not a terminal here: no progress, no message.
    QCOMPARE(run.err, QString());
    const QStringList table = run.out.split('\n', Qt::SkipEmptyParts);
    // A heading, one row for each run of each pair (4 × 2 = 8), and the closing result line.
    QCOMPARE(table.size(), 1 + 8 + 1);
    // The first and last rows pin the order: formats outermost, then outputs, then Grayscale
    // before Colors.
    QVERIFY2(table[1].startsWith("1080p59.94  RGB-Video  Grayscale  0 ") &&
                 table[8].startsWith("1080p50     RGB-PC     Colors     0 "),
             qPrintable(run.out));
    QVERIFY(table.last().startsWith("passed: "));

    const QJsonObject report = readJson(dir.filePath("bench.json"));
    QCOMPARE(report["result"].toString(), QStringLiteral("passed"));
    QCOMPARE(report["unit"]["model"].toString(), QStringLiteral("KVR-4100 Kestrel Summit"));
    QCOMPARE(report["unit"]["analyzerFirmware"].toString(), QStringLiteral("ANZ v1.05"));
    const QJsonArray steps = report["steps"].toArray();
    // Each pair contributes 11 Grayscale steps followed by 6 Colors steps, 68 in all. Index 11 is
    // thus the first Colors step of the first pair.
    QCOMPARE(steps.size(), 4 * (11 + 6));
    QCOMPARE(steps[0]["format"].toString(), QStringLiteral("1080p59.94"));
    QCOMPARE(steps[11]["run"].toString(), QStringLiteral("Colors"));
    QCOMPARE(steps.last()["output"].toString(), QStringLiteral("RGB-PC"));
    // Three components a step make 204 verdicts. Requiring all of them to be "within" also rules
    // out steps that were recorded but not compared.
    QCOMPARE(componentsWithVerdict(report, "within").size(), 4 * (11 + 6) * 3);

    const QStringList csv = readLines(dir.filePath("bench.csv"));
    // The CSV has one row per component, not per step: 204 rows and the header.
    QCOMPARE(csv.size(), 1 + 4 * (11 + 6) * 3);
    QVERIFY2(csv[0].startsWith("format,output,run,step,component,expected,measured,delta,status,"
                               "verdict,time,model,id"),
             qPrintable(csv[0]));
    QVERIFY2(csv[1].startsWith("1080p59.94,RGB-Video,Grayscale,0,Green,16,16,0,ok,within,"),
             qPrintable(csv[1]));
}

// Runs the same pair through the command line and through the window's controls on two identical
// emulators, then compares what each unit received.
void TestCtlVerifyE2e::onePair_sendsWhatTheWindowSends() {
    EmulatorProcess ctlUnit({"--firmware", "30"});
    QVERIFY2(!ctlUnit.devicePath().empty(), qPrintable(ctlUnit.errorText()));
    const CtlRun run =
        runCtlOnPort(ctlUnit.devicePath(),
                     {"verify", "--formats", "1080p50", "--outputs", "RGB-PC", "--settle-ms", "0"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));

    // The window: identity buttons, Quick Setup, the two menu choices, the two run buttons.
    EmulatorProcess windowUnit({"--firmware", "30"});
    // Declared before the controller, so the emulator and the folder are destroyed after it. The
    // new folder also means that no earlier preferences can affect the lines sent.
    QTemporaryDir preferences;
    kvr::test::ControllerOnEmulator window(windowUnit.devicePath(), preferences.path());
    kvr::Controller& controller = window.controller;
    controller.start();
    // The click order matters, because the transcripts are compared line by line in sequence.
    for (kvr::PushButton* button :
         {&controller.link.Model_PB, &controller.link.IDPB, &controller.link.Gen_Version_PB,
          &controller.link.Anz_Version_PB}) {
        button->click();
    }
    controller.analyzer.QuickSetup_BB.click();
    controller.EnableMenuItems();
    // These indexes have to select the pair given to the program above, 1080p50 here and RGB-PC
    // below; another choice would make the transcripts differ.
    controller.state.F50.trigger(1);
    controller.EnableMenuItems();
    controller.state.Output.trigger(4);
    controller.analyzer.AnzGrayscale_BB.click();
    controller.analyzer.AnzColors_BB.click();

    // Without this, two transcripts that both stopped before measuring could still compare equal.
    QVERIFY(afterScan(windowUnit).contains("@Cval?"));
    QCOMPARE(afterScan(ctlUnit), afterScan(windowUnit));
}

void TestCtlVerifyE2e::dutGain_exitOneAndTheReportNamesTheFailingSteps() {
    EmulatorProcess emulator({"--dut-gain", "0.9"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir dir;
    const CtlRun run = runCtlOnPort(
        emulator.devicePath(),
        {"verify", "--settle-ms", "0", "--tolerance", "2", "--json", dir.filePath("dut.json")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("verify failed: "), qPrintable(run.err));
    // White at code 235 times 0.9 is 211.5; a delta of -24 corresponds to a reading of 211. The
    // largest error is expected at the brightest step, since a gain error grows with the level.
    QVERIFY2(run.out.contains("Grayscale  -24 (step 100, "), qPrintable(run.out));

    const QJsonObject report = readJson(dir.filePath("dut.json"));
    QCOMPARE(report["result"].toString(), QStringLiteral("failed"));
    QCOMPARE(report["tolerance"].toInt(), 2);
    const QStringList outside = componentsWithVerdict(report, "outside");
    // 0.9 of a code near black is within two codes; 90 % of white is far outside.
    QVERIFY2(outside.contains("Grayscale 100 Green") && outside.contains("Colors Red Red") &&
                 !outside.contains("Grayscale 0 Green") && !outside.contains("Colors Red Green"),
             qPrintable(outside.join(", ")));
    // Some components must still pass, which shows that the tolerance is applied per component:
    // black at 16 becomes 14.4, close enough for a tolerance of 2.
    QVERIFY(!componentsWithVerdict(report, "within").isEmpty());

    // The table's count for each run and the failure message count the same thing: steps with a
    // delta outside, however many of their components are.
    int stepsOutside = 0;
    for (const QJsonValue step : report["steps"].toArray()) {
        // Kept in a named array so that begin() and end() below refer to the same object.
        const QJsonArray components = step.toObject()["components"].toArray();
        // Counts a step once, whether one or all three of its components are outside.
        stepsOutside += std::any_of(components.begin(), components.end(), [](const QJsonValue& c) {
            return c.toObject()["verdict"].toString() == QStringLiteral("outside");
        });
    }
    // The newline in the pattern limits matches to counts that end a line of the table.
    const QRegularExpression runOutside(QStringLiteral("(\\d+) outside\\n"));
    int tableOutside = 0;
    for (auto match = runOutside.globalMatch(run.out); match.hasNext();) {
        tableOutside += match.next().captured(1).toInt();
    }
    QCOMPARE(tableOutside, stepsOutside);
    QVERIFY2(run.err.contains(QStringLiteral("verify failed: %1 steps outside").arg(stepsOutside)),
             qPrintable(run.err));
}

void TestCtlVerifyE2e::ycbcrInput_colorsNotComparedAndDecideNothing() {
    // The gain would fail every 75 % colour, were YCbCr values compared with the RGB codes sent.
    EmulatorProcess emulator({"--input", "ycbcr", "--dut-gain", "0.9"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir dir;
    const CtlRun run = runCtlOnPort(
        emulator.devicePath(),
        {"verify", "--runs", "colors", "--settle-ms", "0", "--csv", dir.filePath("ycc.csv")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // With no comparison there is neither a largest delta nor a count outside, so both columns
    // carry the words.
    QVERIFY2(run.out.contains("Colors  not compared  not compared"), qPrintable(run.out));
    const QStringList csv = readLines(dir.filePath("ycc.csv"));
    QCOMPARE(csv.size(), 1 + 6 * 3);
    for (const QString& line : csv.mid(1)) {
        // The status stays "ok" because the measurement itself succeeded; only the verdict is
        // withheld.
        QVERIFY2(line.contains(",ok,not compared,"), qPrintable(line));
    }
}

void TestCtlVerifyE2e::unitHangsUpMidRun_exitThreeAndThePartialReportSaysWhere() {
    // The second pair's Grayscale run starts after about 80 lines: the unit hangs up inside it.
    EmulatorProcess emulator({"--hangup-after", "90"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    QTemporaryDir dir;
    const CtlRun run =
        runCtlOnPort(emulator.devicePath(),
                     {"verify", "--outputs", "RGB-Video,RGB-PC", "--settle-ms", "0", "--csv",
                      dir.filePath("cut.csv"), "--json", dir.filePath("cut.json")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("the link to the unit was lost"), qPrintable(run.err));

    const QJsonObject report = readJson(dir.filePath("cut.json"));
    QCOMPARE(report["result"].toString(), QStringLiteral("stopped"));
    const QString where = report["stoppedAt"].toString();
    QVERIFY2(where.startsWith("format 1080p59.94, output RGB-PC, Grayscale run, step "),
             qPrintable(where));
    // The first pair whole and measured, the second up to the step the link went down in.
    const QJsonArray steps = report["steps"].toArray();
    // More than one whole pair (17 steps) but fewer than two (34), so the cut fell inside the
    // second pair.
    QVERIFY2(steps.size() > 11 + 6 && steps.size() < 2 * (11 + 6), qPrintable(where));
    QCOMPARE(steps[11 + 6 - 1]["status"].toString(), QStringLiteral("ok"));
    QCOMPARE(steps.last()["status"].toString(), QStringLiteral("no reply"));
    // The stop position and the last recorded step must name the same step: the unanswered one is
    // kept in the report.
    QVERIFY(where.endsWith(", step " + steps.last()["step"].toString()));

    const QStringList csv = readLines(dir.filePath("cut.csv"));
    // Header, three rows for each step including the unanswered one, and a closing row for the
    // stop.
    QCOMPARE(csv.size(), 1 + steps.size() * 3 + 1);
    // The position contains commas, so it is quoted as a single field in the first column. The
    // eight commas after it put "stopped" under status and the reason under verdict.
    QVERIFY2(csv.last().startsWith('"' + where + "\",,,,,,,,stopped,the link to the unit was lost"),
             qPrintable(csv.last()));
    QVERIFY2(run.out.contains("stopped at " + where), qPrintable(run.out));
}

void TestCtlVerifyE2e::badOptionsOrDisabledChoice_exitTwo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    // Whether anything past the identity queries may have gone out.
    QTest::addColumn<bool>("quickSetupSent");
    // One valid name in the list does not help: the whole request is refused before Quick Setup.
    QTest::newRow("unknown format")
        << QStringList{"--formats", "1080p50,1081p"} << "there is no format \"1081p\"" << false;
    QTest::newRow("unknown run") << QStringList{"--runs", "grayscale,gray"}
                                 << "--runs takes grayscale, colors or both" << false;
    QTest::newRow("negative tolerance")
        << QStringList{"--tolerance", "-1"} << "--tolerance needs a whole number" << false;
    QTest::newRow("name twice") << QStringList{"--outputs", "RGB-PC,RGB-PC"}
                                << "--outputs names \"RGB-PC\" twice" << false;
    QTest::newRow("stray argument")
        << QStringList{"1080p50"} << "verify takes no argument \"1080p50\"" << false;
    // The report path is checked before Quick Setup, so a run whose results could not be saved
    // does not start.
    QTest::newRow("report folder missing")
        << QStringList{"--csv", "/nonexistent-folder/r.csv"} << "cannot write the report" << false;
    // The name is a valid format, so only the connected unit's edition rules it out. This is the
    // one row where Quick Setup has already gone out by the time of the refusal.
    QTest::newRow("2160p on a Kestrel")
        << QStringList{"--formats", "2160p59.94"} << "needs a Kestrel Summit" << true;
}

void TestCtlVerifyE2e::badOptionsOrDisabledChoice_exitTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(bool, quickSetupSent);
    EmulatorProcess emulator({"--edition", "kestrel"});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const CtlRun run =
        runCtlOnPort(emulator.devicePath(), QStringList{"verify", "--settle-ms", "0"} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(problem), qPrintable(run.err));
    const QStringList sent = afterScan(emulator);
    // "UColorField" serves as the sign that Quick Setup was sent. The list is searched for a whole
    // line, not for part of one.
    QCOMPARE(sent.contains("UColorField"), quickSetupSent);
    // Neither the refused format nor any measurement went out.
    QVERIFY2(!sent.contains("@Cval?") && !sent.contains("2160p60"), qPrintable(sent.join('|')));
}

QTEST_MAIN(TestCtlVerifyE2e)
#include "tst_ctl_verify_e2e.moc"
