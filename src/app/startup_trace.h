// Where the start-up time goes: with KVR_STARTUP_TRACE naming a file, each phase of the start
// appends "<phase> <steady clock in microseconds>" to it as it ends, for bench_startup to read.
#pragma once

namespace kvr {

// The variable naming the trace file; unset (the usual case), marking only tests a flag.
inline constexpr const char* kStartupTraceVariable = "KVR_STARTUP_TRACE";

// Marks the end of a phase of the start. The first call reads the variable; a file that cannot be
// opened leaves the trace off.
void markStartupPhase(const char* phase);

}  // namespace kvr
