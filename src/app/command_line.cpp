#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace kvr {

namespace {

constexpr int kUsageErrorExitCode = 2;

std::string helpText() {
    const std::string name(kProgramName);
    return "Usage: " + name +
           " [--port DEVICE]... [--help] [--version]\n"
           "Control panel for the KVR-4100 video test-signal generator.\n"
           "\n"
           "Options:\n"
           "  --port DEVICE  Also look for the unit on this serial device (a pseudo-terminal,\n"
           "                 a virtual or network serial port); repeat to name several.\n"
           "                 They are listed and tried first, in the order given, before\n"
           "                 the serial ports the system lists.\n"
           "  -h, --help     Show this help and exit.\n"
           "  -v, --version  Show the version and exit.\n";
}

CommandLine usageError(const QString& problem) {
    const std::string name(kProgramName);
    CommandLine result;
    result.outcome = CommandLine::Outcome::Error;
    result.text =
        name + ": " + problem.toStdString() + "\nTry '" + name + " --help' for more information.\n";
    result.exitCode = kUsageErrorExitCode;
    return result;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption port(QStringList{"port"}, QString(), "DEVICE");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOptions({port, help, version});

    // The program name alone is a valid command line; an empty list is treated the same.
    const QStringList withName = arguments.isEmpty() ? QStringList{QString()} : arguments;
    if (!parser.parse(withName)) {
        return usageError(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError("unexpected argument '" + parser.positionalArguments().first() + "'");
    }

    CommandLine result;
    if (parser.isSet(help)) {
        result.outcome = CommandLine::Outcome::ShowHelp;
        result.text = helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = CommandLine::Outcome::ShowVersion;
        result.text = std::string(kProgramName) + " " + std::string(kProgramVersion) + "\n";
        return result;
    }
    for (const QString& device : parser.values(port)) {
        if (device.isEmpty()) {
            return usageError("--port needs a device path, for example --port /dev/ttyUSB0");
        }
        result.ports.push_back(device.toStdString());
    }
    return result;
}

}  // namespace kvr
