/*
 * Checks both emulators, which the member initializers have already launched, then opens the bare
 * client on its unit. The first failure is printed and ends the start.
 */
#include "paired_units.h"

#include <cstdio>

namespace bench {

bool PairedUnits::start(const char* benchName) {
    for (const EmulatorLaunch* unit : {&rawUnit, &programUnit}) {
        if (unit->devicePath().empty()) {
            std::fprintf(stderr, "%s: %s\n", benchName, unit->error().c_str());
            return false;
        }
    }
    if (const std::string error = client.open(rawUnit.devicePath()); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", benchName, error.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
