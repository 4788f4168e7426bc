/*
 * Narrows the calling thread's affinity mask to the CPU it is running on. Children started later
 * inherit the mask, so the call has to come before they launch.
 */
#include "cpu_pinning.h"

#include <cstdio>

#include <sched.h>

namespace bench {

void pinToCurrentCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpu = sched_getcpu();
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) == 0) {
        std::printf("bench and emulators share CPU %d (--spread to let the scheduler place them)\n",
                    cpu < 0 ? 0 : cpu);
    } else {
        std::printf("could not pin to one CPU; placement left to the scheduler\n");
    }
}

}  // namespace bench
