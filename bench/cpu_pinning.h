// Where the scheduler puts the program and the emulators decides more than any code on the path (a
// wake-up across CPUs costs several round trips of work), and it changes from run to run. By
// default the round-trip benchmarks keep everything on the CPU they start on, so the figures
// compare the software paths.
#pragma once

namespace bench {

// Pins this process (and the emulators it starts after) to its current CPU and says so; --spread
// on a benchmark's command line leaves the placement to the scheduler instead.
void pinToCurrentCpu();

}  // namespace bench
