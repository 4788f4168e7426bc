// "Export Results..." and "Save Chart...": the CSV text of a known run, the names proposed for a
// run's files, when the two commands are offered, and what reaches the disk or the user when
// writing fails.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "analyzer/result_export.h"
#include "analyzer/result_files.h"
#include "analyzer_rig.h"

using namespace kvr;
using namespace kvr::test;
using namespace std::chrono;

namespace {

// Checks the results table's CSV text and file names by calling the functions directly on
// hand-built runs, and the two save commands by clicking panel buttons on an AnalyzerRig. The
// click tests then look at what the rig's dialogs recorded and at files in a temporary folder.
// Order matters there: scripted analyzer replies come before the run, and a queued file name
// before the click that uses it. Nothing waits between a click and its checks, so a run has to be
// complete when click() returns.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A Grayscale step at the USB level, measured as given; the Y (or green) delta alone.
RunStep greyStep(std::string label, std::int64_t level, std::array<std::int64_t, 3> measured) {
    RunStep step;
    step.label = std::move(label);
    step.displayDepth = 8;
    step.usb = {level, level, level};
    step.measured = measured;
    // The other two deltas keep their default, which the CSV tests expect to see as "n/a". A level
    // of 16 measured as 15 gives -1.
    step.delta[0] = measured[0] - level;
    return step;
}

}  // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table of rows for the
// slot of the same name without that ending.
class TestResultExport : public QObject {
    Q_OBJECT

private slots:
    void csv_knownRun_exactText();
    void csv_fieldsNeedingQuotes_quotedAsRfc4180_data();
    void csv_fieldsNeedingQuotes_quotedAsRfc4180();
    void proposedName_fromRunAndDay_data();
    void proposedName_fromRunAndDay();
    void commands_offeredOnceARunHasFilledTheTable();
    void export_writesTheTableToTheChosenFile();
    void export_failure_toldInAMessage();
    void saveChart_writesThePictureOrSaysWhyNot();
};

// The text is split at CRLF, and the empty last element of the expected list proves that the last
// row ends in CRLF too.
void TestResultExport::csv_knownRun_exactText() {
    RunResults results;
    // Before a run has started there is no table at all, not even a header line.
    QCOMPARE(resultsCsv(results), std::string());
    results.start(RunKind::Grayscale, 8, false, {"Y", "Cb", "Cr"});
    results.addStep(greyStep("0", 16, {15, 128, 128}));
    // The label holds both a comma and quotes, so one row covers quoting and doubling; its delta
    // is 36 - 38 = -2.
    results.addStep(greyStep("10, \"dim\"", 38, {36, 128, 127}));
    // An empty measurement is three zeros, so greyStep() computes a delta of 0 - 60 = -60 here. It
    // has to be cleared below, or the step would carry a delta that nobody measured.
    RunStep silent = greyStep("20", 60, {});
    silent.status = StepStatus::NoReply;
    silent.delta = {};
    results.addStep(silent);
    RunStep refused = greyStep("30", 82, {});
    refused.status = StepStatus::Error;
    // The reply text is set to show that it stays out of the table: the expected row says only
    // "error".
    refused.errorReply = "ER 01";
    refused.delta = {};
    results.addStep(refused);
    results.finish();

    // A step without a measurement leaves its measured and delta fields empty ("n/a" stays where
    // the run compares nothing) and says why in the status.
    QCOMPARE(
        QString::fromStdString(resultsCsv(results)).split("\r\n"),
        (QStringList{"Gray (%),USB Green,USB Blue,USB Red,Analyzer Y,Analyzer Cb,"
                     "Analyzer Cr,Delta Y,Delta Cb,Delta Cr,Status",
                     "0,16,16,16,15,128,128,-1,n/a,n/a,ok",
                     "\"10, \"\"dim\"\"\",38,38,38,36,128,127,-2,n/a,n/a,ok",
                     "20,60,60,60,,,,,n/a,n/a,no reply", "30,82,82,82,,,,,n/a,n/a,error", ""}));

    // Starting again on the same object must replace the old header. The USB columns change order
    // with the kind of run: Green, Blue, Red for Grayscale, but Red, Green, Blue for Colors.
    results.start(RunKind::Colors, 8, true, {"Red", "Green", "Blue"});
    QVERIFY(resultsCsv(results).starts_with(
        "Color (75%),USB Red,USB Green,USB Blue,Analyzer Red,Analyzer Green,Analyzer Blue,Delta "
        "Red,Delta Green,Delta Blue,Status\r\n"));
}

void TestResultExport::csv_fieldsNeedingQuotes_quotedAsRfc4180_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "-12"
                           << "-12";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quote") << "5\" wide"
                           << "\"5\"\" wide\"";
    QTest::newRow("line break") << "two\nlines"
                                << "\"two\nlines\"";
    QTest::newRow("carriage return") << "cr\r"
                                     << "\"cr\r\"";
    QTest::newRow("UTF-8 kept as it is") << QString::fromUtf8("Δ µ") << QString::fromUtf8("Δ µ");
}

// The cell travels as the step's label because the label is the first column, which makes its
// place in the text easy to find.
void TestResultExport::csv_fieldsNeedingQuotes_quotedAsRfc4180() {
    QFETCH(QString, cell);
    QFETCH(QString, field);
    RunResults results;
    results.start(RunKind::Grayscale, 8, true, {"Green", "Blue", "Red"});
    results.addStep(greyStep(cell.toStdString(), 16, {16, 16, 16}));
    const QString csv = QString::fromStdString(resultsCsv(results));
    // The header has no line break of its own, so the first CRLF ends it and the row starts two
    // characters later. Splitting into lines would not do, since some cells contain line breaks
    // themselves.
    const qsizetype start = csv.indexOf("\r\n") + 2;
    // Taking one character more than the field and expecting a comma there proves that the field
    // ends where it should; for a,b that is the five quoted characters and the comma.
    QCOMPARE(csv.mid(start, field.size() + 1), field + ',');
}

void TestResultExport::proposedName_fromRunAndDay_data() {
    QTest::addColumn<RunKind>("kind");
    QTest::addColumn<int>("yyyy");
    QTest::addColumn<int>("mm");
    QTest::addColumn<int>("dd");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    QTest::newRow("grayscale") << RunKind::Grayscale << 2026 << 12 << 13 << "csv"
                               << "grayscale-2026-12-13.csv";
    QTest::newRow("colors, zero-padded") << RunKind::Colors << 2027 << 1 << 5 << "png"
                                         << "colors-2027-01-05.png";
}

void TestResultExport::proposedName_fromRunAndDay() {
    QFETCH(RunKind, kind);
    QFETCH(int, yyyy);
    QFETCH(int, mm);
    QFETCH(int, dd);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    // The chrono month and day constructors take unsigned values, while the table holds plain
    // ints.
    const year_month_day date{year(yyyy), month(static_cast<unsigned>(mm)),
                              day(static_cast<unsigned>(dd))};
    QCOMPARE(QString::fromStdString(proposedExportName(kind, date, extension.toStdString())), name);
}

void TestResultExport::commands_offeredOnceARunHasFilledTheTable() {
    AnalyzerRig rig;
    rig.answerAnalyzer("RGB\r\nOK\r\n", "8\r\nOK\r\n", "100 100 100\r\nOK\r\n");
    ResultFiles& files = rig.controller.resultFiles;
    QVERIFY(!rig.panel.ExportResults_BB.isEnabled());
    QVERIFY(!rig.panel.SaveChart_BB.isEnabled());

    bool enabledDuringRun = false;
    // Looks at the button at every added step; the flag never goes back to false, so a single step
    // with the button enabled fails the checks below.
    Subscription watch = rig.controller.analyzerRuns.results().stepAdded.connect([&](int) {
        enabledDuringRun = enabledDuringRun || rig.panel.ExportResults_BB.isEnabled();
    });
    rig.panel.AnzGrayscale_BB.click();
    QVERIFY(!enabledDuringRun);
    QVERIFY(rig.panel.ExportResults_BB.isEnabled());
    // Nothing draws the chart yet.
    QVERIFY(!rig.panel.SaveChart_BB.isEnabled());
    // Supplying a picture source after the run must be enough to enable the button, without
    // another run.
    files.setChartPicture([] { return std::string("png"); });
    QVERIFY(rig.panel.SaveChart_BB.isEnabled());

    // The next run takes both away until it has finished.
    rig.panel.AnzColors_BB.click();
    // Export was enabled when the second run began, so it must already be off at that run's first
    // step.
    QVERIFY(!enabledDuringRun);
    QVERIFY(rig.panel.ExportResults_BB.isEnabled());
    QVERIFY(rig.panel.SaveChart_BB.isEnabled());
}

void TestResultExport::export_writesTheTableToTheChosenFile() {
    AnalyzerRig rig;
    // The measured triple arrives as green, blue, red: 100 101 102 shows up in the row below as
    // red 102, green 100, blue 101.
    rig.answerAnalyzer("RGB\r\nOK\r\n", "8\r\nOK\r\n", "100 101 102\r\nOK\r\n");
    QTemporaryDir folder;
    const QString path = folder.filePath("run.csv");
    rig.panel.AnzColors_BB.click();
    // One name is queued, for the first click only; the second click at the end finds none left.
    rig.dialogs.saveFiles.push_back(path.toStdString());
    rig.panel.ExportResults_BB.click();

    QCOMPARE(rig.dialogs.saveFileTypes, std::vector<Dialogs::FileType>{Dialogs::FileType::Csv});
    QCOMPARE(rig.dialogs.proposedSaveNames.size(), std::size_t(1));
    // The pattern leaves the date open, so the test does not depend on the day it runs.
    QVERIFY(QString::fromStdString(rig.dialogs.proposedSaveNames[0])
                .contains(QRegularExpression("^colors-\\d{4}-\\d\\d-\\d\\d\\.csv$")));
    // Comparing raw bytes also shows that the CRLF line ends reach the disk unchanged.
    QCOMPARE(contentsOf(path),
             QByteArray::fromStdString(resultsCsv(rig.controller.analyzerRuns.results())));
    // Deltas are measured minus sent: 102 - 180 = -78, 100 - 16 = 84, 101 - 16 = 85.
    QVERIFY(contentsOf(path).contains("\r\nRed,180,16,16,102,100,101,-78,84,85,ok\r\n"));
    QCOMPARE(rig.dialogs.messages, std::vector<std::string>{});

    // Cancelled: nothing written, nothing said.
    rig.panel.ExportResults_BB.click();
    QCOMPARE(rig.dialogs.messages, std::vector<std::string>{});
}

void TestResultExport::export_failure_toldInAMessage() {
    AnalyzerRig rig;
    rig.panel.AnzGrayscale_BB.click();
    QTemporaryDir folder;
    // The temporary folder exists but the folder inside it is never created, so the file cannot be
    // opened for writing.
    const std::string missing = folder.filePath("no such folder/run.csv").toStdString();
    rig.dialogs.saveFiles.push_back(missing);
    rig.panel.ExportResults_BB.click();
    // QCOMPARE leaves the test on a mismatch, so messages[0] is read only when there is one.
    QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
    QVERIFY(rig.dialogs.messages[0].starts_with("The results could not be saved to\n" + missing +
                                                "\nbecause "));

    QVERIFY(!QFile::exists(QString::fromStdString(missing)));
}

void TestResultExport::saveChart_writesThePictureOrSaysWhyNot() {
    AnalyzerRig rig;
    QTemporaryDir folder;
    // The escape ends at 89 because P is not a hex digit. That byte cannot start a UTF-8
    // character, so a detour through text would change the file.
    std::string picture = "\x89PNG bytes";
    // The picture is captured by reference, so clearing the string later changes what the next
    // save receives.
    rig.controller.resultFiles.setChartPicture([&] { return picture; });
    rig.panel.AnzGrayscale_BB.click();
    const QString path = folder.filePath("chart.png");
    rig.dialogs.saveFiles.push_back(path.toStdString());
    rig.panel.SaveChart_BB.click();
    QCOMPARE(rig.dialogs.saveFileTypes, std::vector<Dialogs::FileType>{Dialogs::FileType::Png});
    QVERIFY(rig.dialogs.proposedSaveNames[0].starts_with("grayscale-"));
    QVERIFY(rig.dialogs.proposedSaveNames[0].ends_with(".png"));
    QCOMPARE(contentsOf(path), QByteArray::fromStdString(picture));

    // An empty picture stands for a drawing that failed: a message is expected, and no empty file.
    picture.clear();
    rig.dialogs.saveFiles.push_back(folder.filePath("empty.png").toStdString());
    rig.panel.SaveChart_BB.click();
    QVERIFY(!QFile::exists(folder.filePath("empty.png")));
    // Exactly one message in total also proves that the successful save before it said nothing.
    QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
    QVERIFY(rig.dialogs.messages[0].ends_with("because it could not be drawn."));
}

QTEST_MAIN(TestResultExport)
#include "tst_result_export.moc"
