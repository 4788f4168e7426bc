// kvr4100-ctl: the window's controller without the window, for scripts and test benches. Qt Core
// and Qt Serial Port only (a running window's control socket is reached over a plain AF_UNIX
// socket, the calibration software over a plain TCP one); messages go to standard error, results to
// standard output.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QJsonDocument>

#include <unistd.h>

#include "app/console_dialogs.h"
#include "app/controller.h"
#include "calibration/calibration_client.h"
#include "calibration/posix_tcp/posix_tcp_connection.h"
#include "cli/ctl_arguments.h"
#include "cli/ctl_file_arguments.h"
#include "cli/ctl_outcome.h"
#include "cli/ctl_script.h"
#include "cli/ctl_session.h"
#include "files/bounded_read.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "remote/window_socket_client.h"

namespace {

// Far more than any script of commands; a larger file is not one.
constexpr std::int64_t kMaxScriptBytes = std::int64_t{1024} * 1024;

int finish(const kvr::CtlResult& result, const kvr::CtlArguments& arguments) {
    if (arguments.json) {
        QJsonObject json = result.json;
        json["status"] = result.status;
        if (!result.problem.empty()) {
            json["problem"] = QString::fromStdString(result.problem);
        }
        std::fputs(QJsonDocument(json).toJson(QJsonDocument::Indented).constData(), stdout);
    } else {
        std::fputs(result.text.c_str(), stdout);
    }
    if (!result.problem.empty() && !arguments.quiet) {
        std::fprintf(stderr, "kvr4100-ctl: %s\n", result.problem.c_str());
    }
    return result.status;
}

// The script's text from a file or, for "-", standard input.
kvr::CtlResult readScript(const std::vector<std::string>& command, std::string& text) {
    if (command.size() != 2) {
        return kvr::ctlRefused("script takes one file (or - for standard input)");
    }
    if (command[1] == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return {};
    }
    kvr::BoundedRead read = kvr::readBoundedFile(command[1], kMaxScriptBytes);
    if (!read.problem.empty()) {
        return kvr::ctlRefused("cannot read the script " + command[1] + " because " + read.problem);
    }
    text = std::move(read.bytes);
    return {};
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> words;
    for (const char* argument : std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
        words.emplace_back(argument);
    }
    const kvr::CtlArguments arguments = kvr::parseCtlArguments(words);
    if (arguments.outcome != kvr::CtlArguments::Outcome::Run) {
        const bool failed = arguments.outcome == kvr::CtlArguments::Outcome::Error;
        std::fputs(arguments.text.c_str(), failed ? stderr : stdout);
        return failed ? kvr::CtlResult::kRefused : kvr::CtlResult::kOk;
    }
    const std::string& verb = arguments.command.front();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvr4100-ctl"));

    std::string script;
    if (verb == "script") {
        if (const kvr::CtlResult read = readScript(arguments.command, script);
            read.status != kvr::CtlResult::kOk) {
            return finish(read, arguments);
        }
    }

    // While a window holds the unit, the command runs in the window's session, so the two never
    // fight over the port. "ports" probes every port and so is never sent to a window.
    if (verb != "ports" || arguments.window) {
        const std::vector<kvr::RunningWindow> windows =
            kvr::runningWindows(kvr::WindowSocketFolder());
        const kvr::WindowChoice choice =
            kvr::chooseWindow(windows, arguments.ports, arguments.window, &kvr::samePortDevice);
        if (choice.outcome == kvr::WindowChoice::Outcome::Refuse) {
            return finish(choice.refusal, arguments);
        }
        if (choice.outcome == kvr::WindowChoice::Outcome::UseWindow) {
            const QString socket = choice.window->socketPath;
            const auto ask = [&socket](const std::vector<std::string>& command) {
                return kvr::askWindow(socket, kvr::withAbsoluteFiles(command));
            };
            return finish(verb == "script" ? kvr::runScriptText(script, arguments.command[1], ask)
                                           : ask(arguments.command),
                          arguments);
        }
    }

    // Named devices are the only ones tried: a test bench means the unit it names, and the system's
    // list of ports (slow to read, and holding other instruments) plays no part.
    kvr::QtSerialPortBinding port(
        arguments.ports, arguments.ports.empty() ? kvr::QtSerialPortBinding::SystemPorts::Enumerate
                                                 : kvr::QtSerialPortBinding::SystemPorts::Skip);
    kvr::SteadyClock clock;
    kvr::ConsoleDialogs dialogs(arguments.quiet);
    // "patches" talks to the calibration software over a plain socket: no network library loads.
    kvr::Controller controller(
        port, clock, dialogs, {},
        kvr::makePosixTcpConnection(kvr::CalibrationClient::kReadBufferBytes));
    // The session keeps no history: the window's preferences file stays the window's, and nothing
    // is read or written for it.
    controller.preferences.leaveAlone();
    kvr::CtlSession session(controller);
    session.jsonWanted = arguments.json;
    session.ownsCalibrationConnection = true;
    // Progress only for a person watching: a pipe or a log file gets nothing on standard error.
    if (!arguments.quiet && ::isatty(STDERR_FILENO) == 1) {
        session.progress = [](std::string_view line) {
            std::fprintf(stderr, "\r%.*s\033[K", static_cast<int>(line.size()), line.data());
            if (line.empty()) {
                std::fflush(stderr);
            }
        };
    }

    kvr::CtlResult result;
    if (verb == "ports") {
        result = session.listPorts();
    } else if (result = session.start(); result.status == kvr::CtlResult::kOk) {
        result = verb == "script" ? session.runScript(script, arguments.command[1])
                                  : session.run(arguments.command);
    }
    controller.shutdown();
    return finish(result, arguments);
}
