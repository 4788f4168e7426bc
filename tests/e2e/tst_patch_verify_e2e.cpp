// Verify Patches with the Analyzer end to end: a fake calibration server sends patches to the real
// window, which shows each on the emulator over the real serial binding and reads it back through
// the emulator's analyzer. A plain cable verifies every patch; a device under test, an 8-bit output
// under 10-bit patches and an analyzer that refuses "@Cval?" each show in the check line, the
// command log's Check rows and the saved report.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "fake_calibration_server.h"
#include "support/emulator_process.h"
#include "support/log_texts.h"
#include "support/window_on_emulator.h"

using namespace kvr;
using namespace kvr::test;
using kvr::fake::FakeCalibrationServer;
using kvr::fake::ServerPatch;

namespace {

constexpr int kPatchWaitMs = 20000;
constexpr double kTenPercent = 0.3163;

QByteArray windowPatch(int red, int green, int blue, int bits = 10) {
    return kvr::fake::framed(
        kvr::fake::patchXml({red, green, blue, bits, 0.34, 0.34, kTenPercent, kTenPercent}));
}

// Windows and a field, 10-bit and 8-bit, one clamped to the standard range (1019, 4, 512); three of
// them carry 10-bit codes that are not multiples of four.
std::vector<QByteArray> sessionPatches() {
    return {windowPatch(940, 64, 512), windowPatch(721, 66, 103), windowPatch(235, 16, 16, 8),
            kvr::fake::framed(kvr::fake::patchXml({513, 300, 700, 10, 0, 0, 1, 1})),
            windowPatch(1023, 0, 512)};
}

}  // namespace

class TestPatchVerifyE2e : public QObject {
    Q_OBJECT

private slots:
    void session_verdictPerPatch_data();
    void session_verdictPerPatch();
};

void TestPatchVerifyE2e::session_verdictPerPatch_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("eightBitOutput");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("counts");

    QTest::newRow("plain cable") << QStringList{} << false
                                 << QStringList(5, QStringLiteral("verified"))
                                 << "5 checked, 0 mismatched, 0 no reply";
    QTest::newRow("device under test at 0.9")
        << QStringList{"--dut-gain", "0.9"} << false << QStringList(5, QStringLiteral("mismatch"))
        << "5 checked, 5 mismatched, 0 no reply";
    // 940, 64, 512 and the 8-bit patch survive an 8-bit output; 721, 513 and 1019 do not.
    QTest::newRow("8-bit output, 10-bit patches")
        << QStringList{} << true
        << QStringList{"verified", "mismatch", "verified", "mismatch", "mismatch"}
        << "5 checked, 3 mismatched, 0 no reply";
    QTest::newRow("analyzer refuses @Cval?")
        << QStringList{"--error-on", "@Cval?"} << false
        << QStringList(5, QStringLiteral("no reply")) << "5 checked, 0 mismatched, 5 no reply";
}

void TestPatchVerifyE2e::session_verdictPerPatch() {
    QFETCH(QStringList, options);
    QFETCH(bool, eightBitOutput);
    QFETCH(QStringList, statuses);
    QFETCH(QString, counts);

    QTemporaryDir preferences;
    EmulatorProcess emulator(options);
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    WindowOnEmulator program(emulator.devicePath(), preferences.path());
    QVERIFY(program.controller.channel.Authorized());
    if (eightBitOutput) {
        QVERIFY(program.choose("OutputMenu", "RGB-Video"));
        QVERIFY(program.choose("DeepColorMenu", "Off (8-bit/24-bit)"));
    }
    QVERIFY(program.choose("CalibrationMenu", "Verify Patches with the Analyzer"));
    QVERIFY(program.window.menuActions().verifyPatches->isChecked());

    FakeCalibrationServer server;
    QVERIFY(server.listen(0));
    server.setScript(sessionPatches(), 0, false);
    program.controller.calibration.connectTo("127.0.0.1", server.port());
    QTRY_COMPARE_WITH_TIMEOUT(program.controller.patchVerifier.counts().checked, 5, kPatchWaitMs);

    // The check line: the last patch's verdict and the running counts.
    const QString line = program.label("Check_LBL");
    QVERIFY2(line.startsWith(statuses.last() + ':'), qPrintable(line));
    QVERIFY2(line.contains("(patch 5; " + counts + ')'), qPrintable(line));
    QVERIFY(program.find<QLabel>("Check_LBL")->isVisibleTo(&program.window));
    // Whatever the check said, the last patch is what the unit shows.
    QCOMPARE(program.label("Pattern_LBL"), QStringLiteral("User Color Window 1019,4,512  10b"));

    const QStringList rows = logTexts(program.controller.commandLog, LogEntry::Kind::Check);
    QCOMPARE(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(rows[i].startsWith(QStringLiteral("patch %1 %2").arg(i + 1).arg(statuses[i])),
                 qPrintable(rows[i]));
    }
    // The analyzer was read once for its input, then once per patch.
    const auto sent = emulator.transcript();
    QCOMPARE(std::count(sent.begin(), sent.end(), "@InType?"), 1);
    QCOMPARE(std::count(sent.begin(), sent.end(), "@Cval?"), 5);

    const QString path = preferences.filePath("patches.csv");
    program.dialogs.saveFiles.push_back(path.toStdString());
    program.window.menuActions().savePatchReport->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    QCOMPARE(lines.size(), 7);
    for (int i = 0; i < 5; ++i) {
        const QStringList fields = lines[i + 1].split(',');
        QCOMPARE(fields.first(), QString::number(i + 1));
        QCOMPARE(fields.last(), statuses[i]);
        // Shown after it was received.
        QVERIFY(fields[2].toDouble() >= fields[1].toDouble());
    }
    // The clamped window: asked 1023, 0, 512; sent and expected 1019, 4, 512.
    const QStringList last = lines[5].split(',').mid(3, 10);
    QCOMPARE(last, (QStringList{"1023", "0", "512", "10", "1019", "4", "512", "1019", "4", "512"}));
    if (statuses.last() == "verified") {
        QCOMPARE(lines[5].split(',').mid(13, 8),
                 (QStringList{"RGB", "12", "1019", "4", "512", "0", "0", "0"}));
    }
}

QTEST_MAIN(TestPatchVerifyE2e)
#include "tst_patch_verify_e2e.moc"
