// Timing whole programs for the start-up benchmarks: each started as a process, to its end.
#pragma once

#include <vector>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace bench {

// Milliseconds from starting the process to its successful end (exit status 0); negative when it
// failed, after saying so on standard error. Its standard output is dropped, its standard error
// passed on.
double timeProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment);

// The minor page faults of this process's children that have ended so far: the difference across
// a timeProcess is that process's own.
long endedChildrenPageFaults();

// Microseconds the kernel takes for a first touch of a page of fresh memory, the median over
// `pages` pages: on a virtual machine that traps each fault to its host, many times more than on
// the hardware.
double microsecondsPerPageFault(int pages);

}  // namespace bench
