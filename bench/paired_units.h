// Two emulated units side by side for a benchmark that holds the program against raw termios round
// trips: one answers the bare client, opened here, the other the program's side, so the two take
// turns without sharing a unit.
#pragma once

#include <string>

#include "emulator_launch.h"
#include "raw_termios_client.h"

namespace bench {

struct PairedUnits {
    EmulatorLaunch rawUnit{QStringList{}};
    EmulatorLaunch programUnit{QStringList{}};
    RawTermiosClient client;

    // False, with the reason printed after `benchName`, when an emulator did not start or the
    // client cannot open its unit.
    bool start(const char* benchName);
};

}  // namespace bench
