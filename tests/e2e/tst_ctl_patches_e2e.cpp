// kvr4100-ctl patches as a calibration run uses it: the real program on the emulator's pty, a fake
// calibration server in this process sending patches and then closing. The server's closing ends
// the session; the exit status, the lines on standard output and the patch report say how each
// patch went.
#include <algorithm>
#include <utility>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "fake_calibration_server.h"
#include "support/ctl_process.h"
#include "support/emulator_process.h"

using kvr::fake::FakeCalibrationServer;
using kvr::test::CtlRun;
using kvr::test::EmulatorProcess;
using kvr::test::runCtlOnPort;

namespace {

QByteArray windowPatch(int red, int green, int blue, int bits = 10) {
    return kvr::fake::framed(kvr::fake::patchXml({red, green, blue, bits, 0.34, 0.34, 0.3, 0.3}));
}

// 10-bit and 8-bit, one the standard range clamps (1023 → 1019, 0 → 4).
std::vector<QByteArray> sessionPatches() {
    return {windowPatch(940, 64, 512), windowPatch(721, 66, 103), windowPatch(235, 16, 16, 8),
            windowPatch(1023, 0, 512)};
}

QStringList csvLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

// The emulated unit, a fake calibration server sending `patches` (and closing after them when
// `closeAfter`), and a folder for the report.
struct CtlSession {
    explicit CtlSession(const QStringList& emulatorOptions = {})
        : emulator(emulatorOptions), csv(folder.filePath("patches.csv")) {}

    // False when the emulator or the server is not up (the emulator's errorText() says why).
    bool start(std::vector<QByteArray> patches, bool closeAfter) {
        if (emulator.devicePath().empty() || !server.listen(0)) {
            return false;
        }
        server.setScript(std::move(patches), 0, closeAfter);
        return true;
    }

    // "patches --server <server> --verify", then `options`, then the report's "--csv".
    QStringList patchesArguments(const QStringList& options = {}) const {
        return QStringList{"patches", "--server", QStringLiteral("127.0.0.1:%1").arg(server.port()),
                           "--verify"} +
               options + QStringList{"--csv", csv};
    }

    CtlRun run(const QStringList& options = {}) const {
        return runCtlOnPort(emulator.devicePath(), patchesArguments(options));
    }

    EmulatorProcess emulator;
    FakeCalibrationServer server;
    QTemporaryDir folder;
    QString csv;
};

}  // namespace

class TestCtlPatchesE2e : public QObject {
    Q_OBJECT

private slots:
    void serverCloses_sessionEndsWithAVerdictPerPatch_data();
    void serverCloses_sessionEndsWithAVerdictPerPatch();
    void countEndsTheSessionWhileTheServerStaysOpen();
    void unitHangsUp_exitThreeWithTheReportSoFar();
    void sigterm_endsTheSessionWithTheReportWritten();
};

void TestCtlPatchesE2e::serverCloses_sessionEndsWithAVerdictPerPatch_data() {
    QTest::addColumn<QStringList>("emulatorOptions");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("counts");

    QTest::newRow("plain cable") << QStringList{} << 0 << "verified"
                                 << "4 checked, 0 mismatched, 0 no reply";
    QTest::newRow("device under test at 0.9") << QStringList{"--dut-gain", "0.9"} << 1 << "mismatch"
                                              << "4 checked, 4 mismatched, 0 no reply";
    QTest::newRow("analyzer refuses @Cval?")
        << QStringList{"--error-on", "@Cval?"} << 1 << "no reply"
        << "4 checked, 0 mismatched, 4 no reply";
}

void TestCtlPatchesE2e::serverCloses_sessionEndsWithAVerdictPerPatch() {
    QFETCH(QStringList, emulatorOptions);
    QFETCH(int, exitCode);
    QFETCH(QString, status);
    QFETCH(QString, counts);

    CtlSession session(emulatorOptions);
    // All at once, then the close: the patches queue behind each other and the close waits for
    // them.
    QVERIFY2(session.start(sessionPatches(), true), qPrintable(session.emulator.errorText()));

    const CtlRun run = session.run();
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));

    const QStringList out = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 5);
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(out[i].startsWith(QStringLiteral("patch %1 %2").arg(i + 1).arg(status)),
                 qPrintable(out[i]));
    }
    QCOMPARE(out.last(), counts);

    const QStringList lines = csvLines(session.csv);
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.first().startsWith("Patch,"));
    for (int i = 1; i <= 4; ++i) {
        const QStringList fields = lines[i].split(',');
        QCOMPARE(fields.first(), QString::number(i));
        QCOMPARE(fields.last(), status);
    }
    // The clamped window: asked 1023, 0, 512; sent and expected 1019, 4, 512.
    QCOMPARE(lines[4].split(',').mid(3, 10),
             (QStringList{"1023", "0", "512", "10", "1019", "4", "512", "1019", "4", "512"}));
}

void TestCtlPatchesE2e::countEndsTheSessionWhileTheServerStaysOpen() {
    CtlSession session;
    // All at once, never closing: only --count ends the session, and the patches after the
    // second are not shown.
    QVERIFY2(session.start(sessionPatches(), false), qPrintable(session.emulator.errorText()));

    const CtlRun run = session.run({"--count", "2"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.endsWith("2 checked, 0 mismatched, 0 no reply\n"), qPrintable(run.out));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 3);
    QCOMPARE(csvLines(session.csv).size(), 3);
}

void TestCtlPatchesE2e::unitHangsUp_exitThreeWithTheReportSoFar() {
    // The start-up scan and the first patches answered, then the unit is gone.
    CtlSession session({"--hangup-after", "40"});
    std::vector<QByteArray> patches;
    for (int i = 0; i < 40; ++i) {
        patches.push_back(windowPatch(100 + i, 200, 300));
    }
    QVERIFY2(session.start(std::move(patches), false), qPrintable(session.emulator.errorText()));

    const CtlRun run = session.run();
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("the link to the unit was lost"), qPrintable(run.err));
    // The patches checked before the hang-up are in the report, verified; the one the link went
    // under is "no reply", never a measurement, and those still waiting are not shown at all.
    const QStringList lines = csvLines(session.csv);
    QVERIFY2(lines.size() > 2 && lines.size() < 41, qPrintable(QString::number(lines.size())));
    QVERIFY2(lines[1].endsWith(",verified"), qPrintable(lines[1]));
    QVERIFY2(lines.last().endsWith(",no reply"), qPrintable(lines.last()));
}

void TestCtlPatchesE2e::sigterm_endsTheSessionWithTheReportWritten() {
    CtlSession session;
    // Sent and left open: only the signal ends the session.
    QVERIFY2(session.start(sessionPatches(), false), qPrintable(session.emulator.errorText()));

    QProcess ctl;
    ctl.start(QStringLiteral(KVR_CTL_PATH),
              QStringList{"--port", QString::fromStdString(session.emulator.devicePath())} +
                  session.patchesArguments());
    QVERIFY(ctl.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(session.server.sent(), 4, 20000);
    // Every patch shown and read back before the signal.
    QTRY_COMPARE_WITH_TIMEOUT(
        std::ranges::count(session.emulator.transcript(), std::string("@Cval?")), 4, 20000);
    ctl.terminate();
    QTRY_COMPARE_WITH_TIMEOUT(ctl.state(), QProcess::NotRunning, 20000);
    QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ctl.exitCode(), 0);
    QVERIFY(QString::fromUtf8(ctl.readAllStandardOutput())
                .endsWith("4 checked, 0 mismatched, 0 no reply\n"));
    QCOMPARE(csvLines(session.csv).size(), 5);
}

QTEST_GUILESS_MAIN(TestCtlPatchesE2e)
#include "tst_ctl_patches_e2e.moc"
