// "Save Log...": the command log written to a text file the user chooses, one entry a line, through
// a temporary file renamed into place only when complete.
#pragma once

#include <string>

#include "link/command_log.h"
#include "panel/dialogs.h"

namespace kvr {

inline constexpr const char* kProposedLogName = "KVR-4100 command log.txt";

// The whole log as text: a heading line, then one tab-separated line per entry.
std::string commandLogText(const CommandLog& log);

// Asks for a file and writes the log to it; a failure is told in a message box and leaves any
// earlier file of that name as it was.
void SaveLog(const CommandLog& log, Dialogs& dialogs);

}  // namespace kvr
