#include "app/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kvr {

namespace {

std::FILE* traceFile() {
    // Opened once for the process and never closed: each line is flushed as it is written, and the
    // file must outlive the last phase, which may come during the program's exit.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one file per process
    static std::FILE* const file = [] {
        const char* path = std::getenv(kStartupTraceVariable);
        return path != nullptr && *path != '\0' ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

}  // namespace

void markStartupPhase(const char* phase) {
    std::FILE* file = traceFile();
    if (file == nullptr) {
        return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(file, "%s %lld\n", phase, static_cast<long long>(now.count()));
    std::fflush(file);
}

}  // namespace kvr
