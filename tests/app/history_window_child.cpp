// One window of the program as a separate process, driven line by line on standard input: the real
// controller with its preferences file, lock and autosave on a real event loop, in demo mode.
// Commands: "record NAME GRAY" adds a history row, "save PATH" runs File > Save (History) into
// PATH, "close" (or the end of the input) closes the window, "close-saving PATH" closes it and
// answers the question a window whose list the preferences file does not keep asks at close with
// "Save History..." into PATH. Answers on standard output, one line
// each: "ready ROWS" once started (ROWS: the history rows restored), "ok ROWS" after each command,
// "closed" at the end; every message the window showed comes before them as "message TEXT", line
// breaks as "|".
#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include "app/controller.h"
#include "link/clock.h"
#include "link/null_serial_port.h"
#include "support/fake_dialogs.h"

namespace {

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: history_window_child PREFERENCES_FOLDER\n", stderr);
        return 2;
    }
    kvr::SteadyClock clock;
    kvr::NullSerialPort port(clock);
    kvr::test::FakeDialogs dialogs;
    kvr::Controller controller(port, clock, dialogs, argv[1]);
    std::size_t messagesTold = 0;
    const auto answer = [&](const std::string& line) {
        for (; messagesTold < dialogs.messages.size(); ++messagesTold) {
            std::string text = dialogs.messages[messagesTold];
            for (char& c : text) {
                c = c == '\n' ? '|' : c;
            }
            say("message " + text);
        }
        say(line);
    };
    const auto rows = [&] { return std::to_string(controller.history.User_LB.rowCount()); };

    controller.start();
    answer("ready " + rows());

    bool closed = false;
    const auto close = [&] {
        closed = true;
        controller.shutdown();
        answer("closed");
        QCoreApplication::quit();
    };
    const auto run = [&](const std::string& line) {
        std::istringstream words(line);
        std::string command, first, second;
        words >> command >> first >> second;
        if (command == "close") {
            close();
            return;
        }
        if (command == "close-saving") {
            // The question at close answered with "Save History...", then the file chosen.
            dialogs.answers.push_back(kvr::Dialogs::Answer::DefaultButton);
            dialogs.saveFiles.emplace_back(line.substr(line.find(' ') + 1));
            close();
            return;
        }
        if (command == "record") {
            controller.history.appendUserRow({first, second});
        } else if (command == "save") {
            dialogs.saveFiles.emplace_back(line.substr(line.find(' ') + 1));
            controller.historyFiles.Save_History();
        } else {
            std::fprintf(stderr, "unknown command: %s\n", line.c_str());
        }
        answer("ok " + rows());
    };

    // Read straight from the descriptor: a buffered stream could hold lines the notifier never
    // reports.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::array<char, 4096> chunk{};
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (got <= 0) {
            input.setEnabled(false);
            if (!closed) {
                close();
            }
            return;
        }
        pending.append(chunk.data(), static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos && !closed;
             end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            run(line);
        }
    });
    return QCoreApplication::exec();
}
