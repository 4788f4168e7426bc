// One session of the command-line program over the window's controller: the same start, the same
// handlers and the same availability rules, so a command sends exactly what the window sends for
// the same choice. Each command gives a result for standard output (text or JSON), a reason for
// standard error, and an exit status.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QJsonObject>

#include "app/controller.h"

namespace kvr {

struct CtlResult {
    // The program's exit statuses.
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kRefused = 2;  // a usage error or a choice the window would disable
    static constexpr int kNoUnit = 3;   // no unit found, the port failed or the link was lost

    int status = kOk;
    std::string text;     // the result, for standard output
    std::string problem;  // why the command was refused or failed, for standard error
    QJsonObject json;     // the result as one object, for --json
};

class CtlSession {
public:
    explicit CtlSession(Controller& controller);

    // The serial ports the system lists, each probed for a KVR-4100 as the window's scan does
    // (version query, then model and analyzer firmware). Runs before start(), on its own.
    CtlResult listPorts();
    // The window's opening sequence; refuses with kNoUnit when no KVR-4100 with usable firmware
    // answered.
    CtlResult start();
    // One command by its words ("format", "1080p59.94"); see ctlUsage() for the commands.
    CtlResult run(const std::vector<std::string>& words);
    // A script's text, one command per line, in this session; stops at the first line that is
    // refused or fails and names it.
    CtlResult runScript(std::string_view text, std::string_view source);

    // Where a long command tells its progress, a line at a time (an empty line clears it); unset,
    // it tells none.
    std::function<void(std::string_view)> progress;
    // Whether the result is printed as JSON; verify's report and a choice's labels are left out
    // when not, as building them costs a verify more than its own work between round trips.
    bool jsonWanted = true;
    // Whether the controller holds this session's own connection to the calibration software
    // (kvr4100-ctl's), so that "patches" may run; a window's session leaves it to the window.
    bool ownsCalibrationConnection = false;

private:
    CtlResult info();
    CtlResult send(const std::vector<std::string>& lines);
    CtlResult choose(std::string_view verb, const std::vector<std::string>& args);

    Controller& m_controller;
};

// The program's usage text; with a command, that command's own.
std::string ctlUsage(std::string_view command = {});

}  // namespace kvr
