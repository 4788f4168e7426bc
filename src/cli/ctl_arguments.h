// The command line of kvr4100-ctl: common options anywhere before "--", then the command and its
// arguments; after the command word, an option that is not a common one is the command's own.
#pragma once

#include <string>
#include <vector>

namespace kvr {

struct CtlArguments {
    enum class Outcome { Run, ShowHelp, ShowVersion, Error };

    Outcome outcome = Outcome::Run;
    std::vector<std::string> ports;  // --port, in the order given
    bool json = false;
    bool quiet = false;
    bool window = false;               // --window: only through a running window's control socket
    std::vector<std::string> command;  // the command word and its arguments
    std::string text;                  // help or version for standard output, or the error
};

// arguments: without the program's own name.
CtlArguments parseCtlArguments(const std::vector<std::string>& arguments);

}  // namespace kvr
