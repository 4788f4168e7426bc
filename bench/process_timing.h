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

}  // namespace bench
