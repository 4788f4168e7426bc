/*
 * Decides which running window, if any, a command goes to. chooseWindow narrows the windows to
 * candidates, then matches the named ports or, when none are named, accepts a sole candidate.
 * Where no window is required, finding none returns a default WindowChoice instead of a refusal.
 */
#include "remote/window_choice.h"

namespace kvr {

namespace {

// Each entry begins with its own line break, so the list can directly follow a message ending in a
// colon.
std::string listed(const std::vector<const RunningWindow*>& windows) {
    std::string list;
    for (const RunningWindow* window : windows) {
        list += "\n  " + (window->identity.port.empty() ? "(no unit)" : window->identity.port) +
                "  (process " + std::to_string(window->identity.processId) + ")";
    }
    return list;
}

WindowChoice refuse(int status, std::string problem) {
    WindowChoice choice;
    choice.outcome = WindowChoice::Outcome::Refuse;
    choice.refusal.status = status;
    choice.refusal.problem = std::move(problem);
    return choice;
}

}  // namespace

// The chosen window is a pointer into windows, so that vector must outlive the result and stay
// unchanged.
WindowChoice chooseWindow(const std::vector<RunningWindow>& windows,
                          const std::vector<std::string>& ports, bool windowRequired,
                          bool (*samePort)(const std::string&, const std::string&)) {
    std::vector<const RunningWindow*> candidates;
    for (const RunningWindow& window : windows) {
        // A window without a unit leaves the ports free, so only --window sends to it.
        if (windowRequired || !window.identity.port.empty()) {
            candidates.push_back(&window);
        }
    }
    WindowChoice choice;
    if (!ports.empty()) {
        // Window order decides, not port order: with windows holding A then B and ports given as
        // B, A, the window on A is chosen.
        for (const RunningWindow* window : candidates) {
            for (const std::string& port : ports) {
                if (!window->identity.port.empty() && samePort(port, window->identity.port)) {
                    choice.outcome = WindowChoice::Outcome::UseWindow;
                    choice.window = window;
                    return choice;
                }
            }
        }
        if (!windowRequired) {
            return choice;
        }
        if (candidates.empty()) {
            return refuse(CtlResult::kNoUnit, "no KVR-4100 Desktop window is running");
        }
        return refuse(CtlResult::kRefused,
                      "no running window holds the port named with --port; the windows:" +
                          listed(candidates));
    }
    if (candidates.empty()) {
        return windowRequired ? refuse(CtlResult::kNoUnit, "no KVR-4100 Desktop window is running")
                              : choice;
    }
    // One window with a port and one without are two candidates when windowRequired is set, hence
    // a refusal; otherwise the first is used.
    if (candidates.size() > 1) {
        return refuse(CtlResult::kRefused,
                      "several windows are running; name the port of the one to use with "
                      "--port:" +
                          listed(candidates));
    }
    choice.outcome = WindowChoice::Outcome::UseWindow;
    choice.window = candidates.front();
    return choice;
}

}  // namespace kvr
