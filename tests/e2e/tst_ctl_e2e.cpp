// kvr4100-ctl as a script or test bench runs it: the real program on the emulator's pty. It sends
// what the window sends for the same choices, refuses what the window would disable before
// anything goes out, and tells a missing unit by its exit status.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/controller_on_emulator.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"

using kvr::test::EmulatorProcess;
using kvr::test::qsList;

namespace {

struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CtlRun runCtl(const std::string& device, QStringList arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(KVR_CTL_PATH),
                  QStringList{"--port", QString::fromStdString(device)} + arguments);
    CtlRun run;
    if (!process.waitForStarted(10000)) {
        run.err = process.errorString();
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        run.err = "did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QStringList kScan{"ver?", "ver?", "Model?"};

// The lines after the start-up scan.
QStringList afterScan(const EmulatorProcess& emulator) {
    QStringList lines = qsList(emulator.transcript());
    if (lines.mid(0, kScan.size()) == kScan) {
        lines = lines.mid(kScan.size());
    }
    return lines;
}

}  // namespace

class TestCtlE2e : public QObject {
    Q_OBJECT

private slots:
    void choices_sendWhatTheWindowSends();
    void choiceTheWindowWouldDisable_refusedBeforeAnythingIsSent();
    void script_runsInOneSessionAndStopsAtTheRefusedLine();
    void portsInfoAndSend_printTheUnitsReplies();
    void noUnit_exitStatusThree();
};

void TestCtlE2e::choices_sendWhatTheWindowSends() {
    const QStringList script{"format 1080p50", "output RGB-PC", "deep-color 10-bit/30-bit",
                             "pattern \"Grayscale 0%-100%/50% Window\""};
    EmulatorProcess ctlUnit({"--firmware", "30"});
    QVERIFY2(!ctlUnit.devicePath().empty(), qPrintable(ctlUnit.errorText()));
    const CtlRun run =
        runCtl(ctlUnit.devicePath(), {"script", "-"}, script.join('\n').toUtf8() + "\n");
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
    const CtlRun run = runCtl(emulator.devicePath(), {"format", "2160p59.94"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("needs a Kestrel Summit"), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(afterScan(emulator), QStringList{});

    const CtlRun unknown = runCtl(emulator.devicePath(), {"format", "1081p"});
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

    const CtlRun run = runCtl(emulator.devicePath(), {"--json", "script", path});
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
    const CtlRun info = runCtl(emulator.devicePath(), {"info"});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QCOMPARE(info.out, QStringLiteral("model: KVR-4100 Kestrel Summit\n"
                                      "id: ID 4100-000123\n"
                                      "generator firmware: KVR-4100 v1.30\n"
                                      "analyzer firmware: ANZ v1.05\n"
                                      "edition: Kestrel Summit\n"));

    const CtlRun ports = runCtl(emulator.devicePath(), {"ports"});
    QVERIFY2(ports.exitCode == 0, qPrintable(ports.err));
    QVERIFY2(ports.out.startsWith(QString::fromStdString(emulator.devicePath()) +
                                  "  KVR-4100 Kestrel Summit, generator KVR-4100 v1.30, "
                                  "analyzer ANZ v1.05\n"),
             qPrintable(ports.out));

    const CtlRun send = runCtl(emulator.devicePath(), {"--json", "send", "GS10", "bogus"});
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
    const CtlRun run = runCtl(emulator.devicePath(), {"--quiet", "format", "1080p50"});
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err, QString());
    QVERIFY(!afterScan(emulator).contains("1080p50"));
}

QTEST_MAIN(TestCtlE2e)
#include "tst_ctl_e2e.moc"
