// The program's command line: the devices named with --port in order, help, version, and clear
// errors with exit code 2 for anything else.
#include <string>

#include <QtTest>

#include "app/command_line.h"

using namespace kvr;

// Feeds argument lists to parseCommandLine() and compares the outcome, ports, exit code and text
// it returns. The cases are rows of one table, and a single test function checks each of them, so
// a new case needs only a new row. The outcome enum is registered with Qt's meta-type system
// because it is a column of that table; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CommandLine::Outcome)

namespace {

// Keeps the order of the ports, which the comparison checks as well, and gives QCOMPARE a type it
// can print when it fails.
QStringList portsOf(const CommandLine& line) {
    QStringList ports;
    for (const auto& port : line.ports) {
        ports << QString::fromStdString(port);
    }
    return ports;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void arguments_giveOutcomePortsAndExitCode_data();
    void arguments_giveOutcomePortsAndExitCode();
};

// Among the toolkit rows, the last "--port" of the first one is the value of --qwindowtitle. Read
// as an option it would lack its device and turn the outcome into an error.
void TestCommandLine::arguments_giveOutcomePortsAndExitCode_data() {
    using Outcome = CommandLine::Outcome;
    QTest::addColumn<QStringList>("arguments");  // after the program name
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<int>("exitCode");
    // A part of the text is enough here, so the rows do not fix the full wording.
    QTest::addColumn<QString>("textContains");

    QTest::newRow("nothing") << QStringList{} << Outcome::Run << QStringList{} << 0 << QString();
    QTest::newRow("one port") << QStringList{"--port", "/dev/ttyUSB0"} << Outcome::Run
                              << QStringList{"/dev/ttyUSB0"} << 0 << QString();
    // Mixes both spellings, a separate value and one after "=", to show that they feed the same
    // list.
    QTest::newRow("ports in the order given")
        << QStringList{"--port", "/dev/pts/7", "--port=/dev/ttyACM1", "--port", "/dev/ttyUSB0"}
        << Outcome::Run << QStringList{"/dev/pts/7", "/dev/ttyACM1", "/dev/ttyUSB0"} << 0
        << QString();
    QTest::newRow("device with blank kept whole")
        << QStringList{"--port", "/tmp/my port"} << Outcome::Run << QStringList{"/tmp/my port"} << 0
        << QString();
    QTest::newRow("help") << QStringList{"--help"} << Outcome::ShowHelp << QStringList{} << 0
                          << "Usage: kvr4100-desktop [--port DEVICE]... [--help] [--version]";
    // The port given before -h is dropped: the expected list is empty.
    QTest::newRow("short help wins over ports")
        << QStringList{"--port", "/dev/ttyUSB0", "-h"} << Outcome::ShowHelp << QStringList{} << 0
        << "--port DEVICE";
    QTest::newRow("version") << QStringList{"--version"} << Outcome::ShowVersion << QStringList{}
                             << 0 << QString("kvr4100-desktop %1\n").arg(kVersion);
    // The error names the option, not the stray 9600 behind it, and leaves out the dashes.
    QTest::newRow("unknown option") << QStringList{"--baud", "9600"} << Outcome::Error
                                    << QStringList{} << 2 << "Unknown option 'baud'";
    // The error wins although --help comes first, so parsing cannot stop at the first option it
    // knows.
    QTest::newRow("unknown beats help") << QStringList{"--help", "--verbose"} << Outcome::Error
                                        << QStringList{} << 2 << "Unknown option 'verbose'";
    QTest::newRow("port without device") << QStringList{"--port"} << Outcome::Error << QStringList{}
                                         << 2 << "Missing value after '--port'";
    // A value that is present but empty gets a message of its own, different from the missing
    // value above.
    QTest::newRow("empty device") << QStringList{"--port="} << Outcome::Error << QStringList{} << 2
                                  << "--port needs a device path";
    QTest::newRow("stray argument") << QStringList{"/dev/ttyUSB0"} << Outcome::Error
                                    << QStringList{} << 2 << "unexpected argument '/dev/ttyUSB0'";
    // The toolkit's own options are left to it, with their values, wherever they stand.
    QTest::newRow("toolkit options passed over")
        << QStringList{"-platform",      "offscreen", "--port",         "/dev/ttyUSB0",
                       "--style=fusion", "-reverse",  "--qwindowtitle", "--port"}
        << Outcome::Run << QStringList{"/dev/ttyUSB0"} << 0 << QString();
    // "xcb" must be taken as the value of -platform; otherwise it would count as a stray argument
    // and end in an error.
    QTest::newRow("toolkit option does not hide help")
        << QStringList{"-platform", "xcb", "--help"} << Outcome::ShowHelp << QStringList{} << 0
        << "Usage:";
    QTest::newRow("unknown option among toolkit options")
        << QStringList{"-platform", "offscreen", "--colour"} << Outcome::Error << QStringList{} << 2
        << "Unknown option 'colour'";
    QTest::newRow("toolkit name with a value it cannot take")
        << QStringList{"-platform=offscreen"} << Outcome::Error << QStringList{} << 2
        << "Unknown option";
    // A single dash does not introduce a long option, so this is not read as --port.
    QTest::newRow("single dash word") << QStringList{"-port", "/dev/ttyUSB0"} << Outcome::Error
                                      << QStringList{} << 2 << "Unknown option";
}

void TestCommandLine::arguments_giveOutcomePortsAndExitCode() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Outcome, outcome);
    QFETCH(QStringList, ports);
    QFETCH(int, exitCode);
    QFETCH(QString, textContains);

    // The parser expects the program name as the first element, as in argv, so it is put in front
    // of each row's arguments.
    const CommandLine line = parseCommandLine(QStringList{"kvr4100-desktop"} + arguments);

    QCOMPARE(line.outcome, outcome);
    QCOMPARE(portsOf(line), ports);
    QCOMPARE(line.exitCode, exitCode);
    const QString text = QString::fromStdString(line.text);
    // The text is passed along so that a failure shows what was really printed.
    QVERIFY2(text.contains(textContains), qPrintable(text));
    // The rows for a normal start expect an empty part, which any text contains, so the absence of
    // text needs this exact check.
    if (outcome == CommandLine::Outcome::Run) {
        QCOMPARE(text, QString());
    }
    if (outcome == CommandLine::Outcome::Error) {
        // An error names the program and points at the help.
        QVERIFY2(text.startsWith("kvr4100-desktop: "), qPrintable(text));
        QVERIFY2(text.contains("--help"), qPrintable(text));
    }
}

// Parsing needs no window system, so the test gets only a QCoreApplication and runs without a
// display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
