#include "cpu_placement.h"

#include <sched.h>

namespace kvr {

int currentCpu() {
    return sched_getcpu();
}

void leaveCpu(int cpu) {
    if (cpu < 0 || cpu >= CPU_SETSIZE) {
        return;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // 0: the calling thread.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(cpu, &allowed) ||
        CPU_COUNT(&allowed) < 2) {
        return;
    }
    cpu_set_t elsewhere = allowed;
    CPU_CLR(cpu, &elsewhere);
    // The thread runs on one of the other CPUs when the first call returns; the second keeps it
    // there and only widens where it may go next.
    if (sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0) {
        sched_setaffinity(0, sizeof allowed, &allowed);
    }
}

}  // namespace kvr
