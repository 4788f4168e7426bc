// Page faults for the start-up benchmark: a first touch of fresh memory costs one, cheap on
// hardware and many times dearer on a virtual machine that traps each to its host.
#pragma once

namespace bench {

// The minor page faults of this process's children that have ended so far: the difference across
// a timed start is that process's own.
long endedChildrenPageFaults();

// Microseconds the kernel takes for a first touch of a page of fresh memory, the median over
// `pages` pages.
double microsecondsPerPageFault(int pages);

}  // namespace bench
