/*
 * Turns the raw argument list into one CommandLine value and leaves printing and exiting to the
 * caller. The toolkit's options are filtered out first, because the parser is told of three
 * options only and rejects others. What remains is judged in a fixed order: parse error, stray
 * argument, help, version, then the --port values. Whichever of the first four applies ends the
 * work, and a list that passes every check gives Run.
 */
#include "app/command_line.h"

#include <array>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace kvr {

namespace {

constexpr int kUsageErrorExitCode = 2;

// The options QApplication takes for itself, with one dash or two, read by the toolkit and never by
// this program: those with a value take the next argument, and a few also "-name=VALUE".
enum class Takes { Nothing, NextArgument, NextOrJoined, Joined };
struct ToolkitOption {
    // Held without dashes, since toolkitArgumentCount strips one or two before it compares.
    const char* name;
    Takes takes;
};
constexpr std::array kToolkitOptions{
    ToolkitOption{"platform", Takes::NextArgument},
    ToolkitOption{"platformpluginpath", Takes::NextArgument},
    ToolkitOption{"platformtheme", Takes::NextArgument},
    ToolkitOption{"plugin", Takes::NextArgument},
    ToolkitOption{"qwindowgeometry", Takes::NextArgument},
    ToolkitOption{"qwindowtitle", Takes::NextArgument},
    ToolkitOption{"qwindowicon", Takes::NextArgument},
    ToolkitOption{"geometry", Takes::NextArgument},
    ToolkitOption{"title", Takes::NextArgument},
    ToolkitOption{"icon", Takes::NextArgument},
    ToolkitOption{"display", Takes::NextArgument},
    ToolkitOption{"name", Takes::NextArgument},
    ToolkitOption{"visual", Takes::NextArgument},
    ToolkitOption{"session", Takes::NextArgument},
    ToolkitOption{"style", Takes::NextOrJoined},
    ToolkitOption{"stylesheet", Takes::NextOrJoined},
    ToolkitOption{"qmljsdebugger", Takes::Joined},
    ToolkitOption{"reverse", Takes::Nothing},
    ToolkitOption{"widgetcount", Takes::Nothing},
    ToolkitOption{"sync", Takes::Nothing},
    ToolkitOption{"nograb", Takes::Nothing},
    ToolkitOption{"dograb", Takes::Nothing},
    ToolkitOption{"testability", Takes::Nothing},
};

// How many arguments from this one on belong to the toolkit: 0 when it is not one of its options.
int toolkitArgumentCount(const QString& argument) {
    if (!argument.startsWith('-')) {
        return 0;
    }
    // "--style=NAME" becomes the word "style=NAME", so joined is true, name is "style" and the
    // count is 1; "-style NAME" counts 2. A lone dash leaves an empty word, which matches no
    // entry.
    const QString word = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    const bool joined = word.contains('=');
    const QString name = word.section('=', 0, 0);
    for (const ToolkitOption& option : kToolkitOptions) {
        if (name != QLatin1String(option.name)) {
            continue;
        }
        switch (option.takes) {
            case Takes::Nothing:
                // A form the table does not allow, such as "-reverse=1", counts 0 and is left for
                // the parser to judge.
                return joined ? 0 : 1;
            case Takes::NextArgument:
                return joined ? 0 : 2;
            case Takes::NextOrJoined:
                return joined ? 1 : 2;
            case Takes::Joined:
                return joined ? 1 : 0;
        }
    }
    return 0;
}

// Needs at least one argument, as first() does; the caller handles the empty list. The program's
// name is kept unexamined.
QStringList withoutToolkitOptions(const QStringList& arguments) {
    QStringList kept{arguments.first()};
    // The body moves i on, by one or two. For "-platform offscreen --port DEVICE", i goes from 1
    // to 3, then both remaining arguments are kept.
    for (qsizetype i = 1; i < arguments.size();) {
        // A value is taken whatever it looks like, as the toolkit takes it.
        const int count = toolkitArgumentCount(arguments[i]);
        if (count == 0) {
            kept.append(arguments[i++]);
        } else {
            // When an option that wants a value comes last, i lands one past the size, and the
            // less-than test still ends the loop.
            i += count;
        }
    }
    return kept;
}

// Written by hand, not built from the parser, so a change to the options in parseCommandLine has
// to be repeated here.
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

// Starts from a fresh result, so devices gathered before the error are not reported with it.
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
    // The value name is what makes the option take a value. The description stays empty because
    // helpText() supplies the wording.
    const QCommandLineOption port(QStringList{"port"}, QString(), "DEVICE");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOptions({port, help, version});

    // The program name alone is a valid command line; an empty list is treated the same.
    const QStringList withName =
        arguments.isEmpty() ? QStringList{QString()} : withoutToolkitOptions(arguments);
    // parse() only reports a failure, such as an unknown option or a final --port without its
    // device, where process() would end the program itself. It skips the first element as the
    // program's name, hence the blank one put in for an empty list.
    if (!parser.parse(withName)) {
        return usageError(parser.errorText());
    }
    // Tested before help and version, so "--help extra" is an error.
    if (!parser.positionalArguments().isEmpty()) {
        return usageError("unexpected argument '" + parser.positionalArguments().first() + "'");
    }

    CommandLine result;
    // Help wins when both it and version are given, and the exit code keeps its default of 0.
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
        // Both "--port=" and an empty quoted argument parse without error and arrive here as an
        // empty device.
        if (device.isEmpty()) {
            return usageError("--port needs a device path, for example --port /dev/ttyUSB0");
        }
        result.ports.push_back(device.toStdString());
    }
    return result;
}

}  // namespace kvr
