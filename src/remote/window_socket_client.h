// kvr4100-ctl's side of the windows' control sockets: which windows answer, and one command sent
// to one of them.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "cli/ctl_session.h"
#include "remote/window_choice.h"
#include "remote/window_socket_folder.h"

namespace kvr {

// The windows that answer at their sockets in the folder, each with its identity; a socket left
// behind by a window that ended, or one that does not answer in time, is passed over.
std::vector<RunningWindow> runningWindows(const WindowSocketFolder& folder);

// Sends the command's words and waits for the window's answer for as long as the command takes.
CtlResult askWindow(const QString& socketPath, const std::vector<std::string>& words);

// Whether two device names name the same device: equal, or the same file once links are followed.
bool samePortDevice(const std::string& a, const std::string& b);

}  // namespace kvr
