// Patches read back through the analyzer on a scripted unit: the queries asked once and again after
// a format, output or deep-colour change or a new session, the verdict in the check line and the
// command log, a failed query counted as no reply and never as a measurement, and the report.
#include <QFile>
#include <QtTest>

#include "calibration/patch_report.h"
#include "fake_calibration_server.h"
#include "support/log_texts.h"
#include "userlevels/user_levels_rig.h"

using namespace kvr;
using namespace kvr::test;
using kvr::fake::ServerPatch;

namespace {

constexpr double kNearTenEight = 0.3286;  // the window size marked at start: no WSize line

std::string xml(const ServerPatch& served) {
    return kvr::fake::patchXml(served).toStdString();
}

std::string dataReply(const std::string& data) {
    return data + "\r\nOK\r\n";
}

// A window patch of the given 10-bit levels.
std::string window(int red, int green, int blue, int bits = 10) {
    return xml({red, green, blue, bits, 0.3, 0.3, kNearTenEight, kNearTenEight});
}

struct VerifierRig : UserLevelsRig {
    VerifierRig() {
        unit.replies["@InType?"] = dataReply("RGB");
        unit.replies["@BitDepth?"] = dataReply("12");
        // 940, 64, 512 at 12 bits, green blue red.
        unit.replies["@Cval?"] = dataReply("256 2048 3760");
        controller.calibrationPanel.VerifyPatches.setChecked(true);
        controller.patchSource.resetCount();
        unit.clearTranscript();
    }

    QString checkLine() const { return textOf(controller.calibrationPanel.Check_LBL); }
    QStringList checkRows() const { return logTexts(controller.commandLog, LogEntry::Kind::Check); }
    QStringList queries() const { return transcript().filter(QRegularExpression("^@")); }
};

}  // namespace

class TestPatchVerifier : public QObject {
    Q_OBJECT

private slots:
    void verifyOff_asksNothing();
    void analyzerInput_askedOnceUntilTheSignalChanges();
    void verdict_inCheckLineAndLog_data();
    void verdict_inCheckLineAndLog();
    void failedInputQuery_noReplyAndAskedAgain();
    void report_rowsOfTheSession();
    void report_keepsTheNewestPastItsCapacity();
};

void TestPatchVerifier::verifyOff_asksNothing() {
    VerifierRig rig;
    rig.controller.calibrationPanel.VerifyPatches.setChecked(false);
    rig.controller.patchSource.receive(window(940, 64, 512));
    QCOMPARE(rig.queries(), QStringList());
    QCOMPARE(rig.checkRows(), QStringList());
    QVERIFY(!rig.controller.calibrationPanel.SavePatchReport.isEnabled());
}

void TestPatchVerifier::analyzerInput_askedOnceUntilTheSignalChanges() {
    VerifierRig rig;
    auto& source = rig.controller.patchSource;
    source.receive(window(940, 64, 512));
    // The patch's lines first, then the analyzer.
    QCOMPARE(rig.transcript(), (QStringList{"UColorRGB10", "094000640512", "UColorWin", "@InType?",
                                            "@BitDepth?", "@Cval?"}));
    source.receive(window(940, 64, 512));
    QCOMPARE(rig.queries(), (QStringList{"@InType?", "@BitDepth?", "@Cval?", "@Cval?"}));

    // Each way the signal can change, and a new session, asks again before the next patch.
    const std::vector<std::function<void()>> changes{
        [&] { rig.state.DeepColor.trigger(1); },
        [&] { rig.state.Output.trigger(2); },
        [&] { rig.state.F60.trigger(1); },
        [&] { source.resetCount(); },
        [&] {
            rig.controller.calibrationPanel.VerifyPatches.setChecked(false);
            rig.controller.calibrationPanel.VerifyPatches.setChecked(true);
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        rig.unit.clearTranscript();
        source.receive(window(940, 64, 512));
        QCOMPARE(rig.queries(), (QStringList{"@InType?", "@BitDepth?", "@Cval?"}));
    }
    // A pattern of the window's own is no signal change.
    rig.unit.clearTranscript();
    rig.state.WSize.trigger(2);
    source.receive(window(940, 64, 512));
    QCOMPARE(rig.queries(), QStringList{"@Cval?"});
}

void TestPatchVerifier::verdict_inCheckLineAndLog_data() {
    QTest::addColumn<QString>("cval");  // the reply; empty: no answer at all
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("status");

    QTest::newRow("loop-back") << "256 2048 3760\r\nOK\r\n"
                               << 0
                               << "verified: expected 940,64,512 measured 940,64,512 (RGB 12-bit "
                                  "analyzer) (patch 1; 1 checked, 0 mismatched, 0 no reply)"
                               << "patch 1 verified: measured 940,64,512"
                               << "verified";
    QTest::newRow("device under test at 0.9")
        << "230 1843 3384\r\nOK\r\n"
        << 0
        << "mismatch: expected 940,64,512 measured 846,57,460 (RGB 12-bit analyzer) (patch 1; 1 "
           "checked, 1 mismatched, 0 no reply)"
        << "patch 1 mismatch: expected 940,64,512 measured 846,57,460 (RGB 12-bit analyzer)"
        << "mismatch";
    QTest::newRow("off by one within a tolerance of one")
        << "260 2044 3764\r\nOK\r\n"
        << 1
        << "verified: expected 940,64,512 measured 941,65,511 (RGB 12-bit analyzer) (patch 1; 1 "
           "checked, 0 mismatched, 0 no reply)"
        << "patch 1 verified: measured 941,65,511"
        << "verified";
    QTest::newRow("error reply: no reply, not a measurement of zeros")
        << "ER 01\r\n"
        << 0 << "no reply: @Cval? answered ER 01 (patch 1; 1 checked, 0 mismatched, 1 no reply)"
        << "patch 1 no reply: @Cval? answered ER 01"
        << "no reply";
    QTest::newRow("time-out") << "" << 0
                              << "no reply: @Cval? timed out (patch 1; 1 checked, 0 mismatched, "
                                 "1 no reply)"
                              << "patch 1 no reply: @Cval? timed out"
                              << "no reply";
}

void TestPatchVerifier::verdict_inCheckLineAndLog() {
    QFETCH(QString, cval);
    QFETCH(int, tolerance);
    QFETCH(QString, line);
    QFETCH(QString, row);
    QFETCH(QString, status);
    VerifierRig rig;
    if (cval.isEmpty()) {
        rig.unit.silentFor.insert("@Cval?");
    } else {
        rig.unit.replies["@Cval?"] = cval.toStdString();
    }
    rig.controller.patchVerifier.setTolerance(tolerance);

    rig.controller.patchSource.receive(window(940, 64, 512));

    QCOMPARE(rig.checkLine(), line);
    QVERIFY(rig.controller.calibrationPanel.Check_LBL.isVisible());
    QCOMPARE(rig.checkRows(), QStringList{row});
    // The patch stays shown whatever the check says.
    QCOMPARE(textOf(rig.state.Pattern_LBL), QStringLiteral("User Color Window 940,64,512  10b"));
    const QStringList csv =
        QString::fromStdString(patchReportCsv(rig.controller.patchVerifier.report())).split("\r\n");
    QCOMPARE(csv.at(1).split(',').last(), status);
}

void TestPatchVerifier::failedInputQuery_noReplyAndAskedAgain() {
    VerifierRig rig;
    rig.unit.replies["@BitDepth?"] = "ER 01\r\n";
    auto& source = rig.controller.patchSource;
    source.receive(window(940, 64, 512));
    // Without the depth there is nothing to convert with: no measurement is asked for.
    QCOMPARE(rig.queries(), (QStringList{"@InType?", "@BitDepth?"}));
    QCOMPARE(rig.checkRows(), QStringList{"patch 1 no reply: @BitDepth? answered ER 01"});

    rig.unit.replies["@BitDepth?"] = dataReply("12");
    rig.unit.clearTranscript();
    source.receive(window(940, 64, 512));
    QCOMPARE(rig.queries(), (QStringList{"@InType?", "@BitDepth?", "@Cval?"}));
    const auto& counts = rig.controller.patchVerifier.counts();
    QCOMPARE(counts.checked, 2);
    QCOMPARE(counts.noReply, 1);
    QCOMPARE(counts.mismatched, 0);
}

void TestPatchVerifier::report_rowsOfTheSession() {
    VerifierRig rig;
    auto& source = rig.controller.patchSource;
    source.receive(window(940, 64, 512));
    // An 8-bit patch beyond the standard range: clamped to 254, sent as 1016; the analyzer reads
    // 255 x 16 = 4080 for red, 16 x 16 = 256 for green and blue.
    rig.unit.replies["@Cval?"] = dataReply("256 256 4080");
    source.receive(window(255, 16, 16, 8));
    rig.unit.replies["@Cval?"] = "ER 01\r\n";
    source.receive(window(64, 64, 64));

    rig.dialogs.saveFiles.push_back(rig.preferences.filePath("report.csv").toStdString());
    QVERIFY(rig.controller.calibrationPanel.SavePatchReport.isEnabled());
    rig.controller.calibrationPanel.SavePatchReport.click();
    QCOMPARE(rig.dialogs.saveFileTypes.back(), Dialogs::FileType::Csv);
    QVERIFY(QString::fromStdString(rig.dialogs.proposedSaveNames.back()).startsWith("patches-"));
    QFile file(rig.preferences.filePath("report.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    QCOMPARE(lines.size(), 5);  // the header, three rows, and the end of the last line
    QCOMPARE(lines[0].split(',').size(), 22);
    // Times: the fake clock stands still between patches except while waiting.
    const auto fields = [&](int row) { return lines[row].split(',').mid(3); };
    QCOMPARE(fields(1),
             (QStringList{"940", "64", "512", "10", "940", "64", "512", "940", "64", "512", "RGB",
                          "12", "940", "64", "512", "0", "0", "0", "verified"}));
    QCOMPARE(fields(2), (QStringList{"255", "16", "16", "8", "1016", "64", "64", "254", "16", "16",
                                     "RGB", "12", "255", "16", "16", "1", "0", "0", "mismatch"}));
    QCOMPARE(fields(3), (QStringList{"64", "64", "64", "10", "64", "64", "64", "64", "64", "64", "",
                                     "", "", "", "", "", "", "", "no reply"}));
    QCOMPARE(lines[3].split(',').first(), QStringLiteral("3"));
    QCOMPARE(lines[4], QString());

    // A new session starts a new report.
    source.resetCount();
    QVERIFY(!rig.controller.calibrationPanel.SavePatchReport.isEnabled());
    QCOMPARE(rig.controller.patchVerifier.report().rows().size(), std::size_t{0});
}

void TestPatchVerifier::report_keepsTheNewestPastItsCapacity() {
    PatchReport report(Clock::Duration::zero());
    for (std::size_t i = 1; i <= PatchReport::kCapacity + 5; ++i) {
        PatchReportRow row;
        row.number = static_cast<std::int32_t>(i);
        report.add(row);
    }
    QCOMPARE(report.rows().size(), PatchReport::kCapacity);
    QCOMPARE(report.dropped(), std::size_t{5});
    QCOMPARE(report.rows().front().number, 6);
    // Compact: a long session's report is a few megabytes at most.
    QVERIFY(sizeof(PatchReportRow) <= 64);
}

QTEST_APPLESS_MAIN(TestPatchVerifier)
#include "tst_patch_verifier.moc"
