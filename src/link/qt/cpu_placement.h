#pragma once

namespace kvr {

// The CPU the calling thread runs on at this moment, or -1 where the system does not say.
int currentCpu();

// Moves the calling thread off `cpu` to another CPU it is allowed, then allows it every CPU it had
// again, so that the scheduler stays free to move it later. Nothing happens when `cpu` is -1, is
// not one the thread is allowed, or is the only one.
//
// For background work started by a busy thread: Linux starts a new thread on its creator's CPU
// and does not move it while both are warm there, so the two take turns on that CPU while another
// stays idle.
void leaveCpu(int cpu);

}  // namespace kvr
