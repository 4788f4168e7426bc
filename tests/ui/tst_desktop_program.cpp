// The desktop program itself, started as a user starts it: its command line, and a whole run from
// start-up to shutdown with the screenshot aid, which also shows that the history list survives.
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/emulator_process.h"
#include "version.h"

namespace {

// An exit code of -1 means that the program did not end by itself in the normal way: it crashed,
// did not start or ran out of time.
struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runDesktop(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KVR_DESKTOP_PATH), arguments);
    Run run;
    // Also false when the program could not be started. After a time-out the process is killed and
    // waited for, so that none is left running, and the result keeps its defaults: whatever was
    // printed by then is not returned.
    if (!program.waitForFinished(60'000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

}  // namespace

class TestDesktopProgram : public QObject {
    Q_OBJECT

private slots:
    void commandLine_readsSameWithAndWithoutDisplay_data();
    void commandLine_readsSameWithAndWithoutDisplay();
    void screenshotRun_startsShowsAndSavesHistory();
};

void TestDesktopProgram::commandLine_readsSameWithAndWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("startOfOutput");
    QTest::addColumn<QString>("startOfError");
    const QString version = QString("kvr4100-desktop %1\n").arg(kvr::kVersion);
    const QString usage = QStringLiteral("Usage: kvr4100-desktop [--port DEVICE]");
    const QString unknown = QStringLiteral("kvr4100-desktop: Unknown option 'colour'.\n");
    for (const bool display : {false, true}) {
        // This ending of the row's name is more than a label: the test reads it back to decide
        // whether the program gets a platform. Renaming it here alone would make both halves of
        // the table run without a display.
        const char* where = display ? "offscreen" : "no display";
        QTest::addRow("version, %s", where)
            << QStringList{"--version"} << 0 << version << QString();
        QTest::addRow("help, %s", where) << QStringList{"--help"} << 0 << usage << QString();
        QTest::addRow("unknown option, %s", where)
            << QStringList{"--colour"} << 2 << QString() << unknown;
        // The toolkit's own option comes first and must not be reported as unknown; the version
        // after it is still printed.
        QTest::addRow("toolkit option then version, %s", where)
            << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QString();
    }
}

void TestDesktopProgram::commandLine_readsSameWithAndWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, startOfOutput);
    QFETCH(QString, startOfError);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The surroundings of the test run must not decide the outcome, so every display setting is
    // taken out before the row's own is put in.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (QString(QTest::currentDataTag()).endsWith(QLatin1String("offscreen"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const Run run = runDesktop(arguments, environment);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.startsWith(startOfOutput), qPrintable(run.out));
    QVERIFY2(run.err.startsWith(startOfError), qPrintable(run.err));
    // An empty expected start matches any text in the checks above. These two comparisons make it
    // mean that the stream stays silent, so a version request may not print warnings and a wrong
    // option may not write to standard output.
    QCOMPARE(run.out.isEmpty(), startOfOutput.isEmpty());
    QCOMPARE(run.err.isEmpty(), startOfError.isEmpty());
}

void TestDesktopProgram::screenshotRun_startsShowsAndSavesHistory() {
    QTemporaryDir home;
    const QString preferences = home.filePath(QStringLiteral("KVR-4100 Desktop.pref"));
    const QByteArray history = "ColorBars75,,,,\nGrayField%,50,,,\nColorWindow8b,,235,16,16\n";
    {
        // The file is closed at the end of this block, which writes the bytes out before the
        // program is started and reads them.
        QFile file(preferences);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(history);
    }
    const QString picture = home.filePath(QStringLiteral("usb.png"));
    // The platform comes from the toolkit's own option, which the program's parser leaves to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Points the program at the folder that holds the history file written above, and keeps the
    // user's own preferences out of the test.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    // Its control socket too, so no kvr4100-ctl of another test finds this window.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("KVR_SCREENSHOT"), picture);
    environment.insert(QStringLiteral("KVR_SCREENSHOT_TAB"), QStringLiteral("3"));
    // The emulated unit on the first port answers, so the scan stops there and no other serial
    // port of the machine is asked anything.
    kvr::test::EmulatorProcess emulator({QStringLiteral("--edition"), QStringLiteral("kestrel")});
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    const Run run =
        runDesktop({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                    QStringLiteral("--port"), QString::fromStdString(emulator.devicePath())},
                   environment);

    // Nobody closes the window, so a code of 0 also shows that the run with the screenshot
    // settings ends by itself within the time limit.
    QCOMPARE(run.exitCode, 0);
    // No message of any kind: the unit was found and its firmware is supported.
    QVERIFY2(!run.err.contains(QStringLiteral("message:")), qPrintable(run.err));
    // Start-up may put just these three queries to the unit; any further command sent before
    // shutdown would fail the comparison.
    QCOMPARE(emulator.transcript(), (std::vector<std::string>{"ver?", "ver?", "Model?"}));
    const QImage image(picture);
    // A picture that is missing or unreadable loads as a null image of width 0, so it fails here.
    QCOMPARE(image.width(), 832);
    QVERIFY(image.height() > 600);
    QFile saved(preferences);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // After shutdown the file must hold the same bytes as before, including the empty fields and
    // the order of the entries.
    QCOMPARE(saved.readAll(), history);
}

QTEST_MAIN(TestDesktopProgram)
#include "tst_desktop_program.moc"
