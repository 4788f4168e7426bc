// Which running window kvr4100-ctl sends its command to, or whether it opens the port itself: a
// window that holds the unit named with --port, else the only window holding a unit; with several
// and no --port it refuses and lists them, since guessing could drive the wrong bench.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "cli/ctl_session.h"
#include "remote/remote_protocol.h"

namespace kvr {

struct RunningWindow {
    QString socketPath;
    WindowIdentity identity;
};

struct WindowChoice {
    enum class Outcome { OpenPortHere, UseWindow, Refuse };
    Outcome outcome = Outcome::OpenPortHere;
    const RunningWindow* window = nullptr;  // for UseWindow
    CtlResult refusal;                      // for Refuse
};

// ports: the --port devices; windowRequired: --window was given, so a window is used even while it
// holds no unit, and the port is never opened here. samePort says whether two device names name
// one device (a link and its target).
WindowChoice chooseWindow(const std::vector<RunningWindow>& windows,
                          const std::vector<std::string>& ports, bool windowRequired,
                          bool (*samePort)(const std::string&, const std::string&));

}  // namespace kvr
