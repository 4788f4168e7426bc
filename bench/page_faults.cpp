/*
 * Reads the kernel's minor-fault count for ended children, and times first touches by writing one
 * byte into each page of a fresh anonymous mapping.
 */
#include "page_faults.h"

#include <cstddef>
#include <vector>

#include <QElapsedTimer>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "sample_figures.h"

namespace bench {

long endedChildrenPageFaults() {
    rusage usage{};
    // Children count here only once they have been waited for.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_minflt;
}

double microsecondsPerPageFault(int pages) {
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = pageSize * static_cast<std::size_t>(pages);
    void* mapped =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        // A page count of 0 ends here too, as mmap rejects a zero length, so median() never gets
        // an empty vector.
        return -1;
    }
    // Without volatile the compiler could drop the stores, since nothing reads them back.
    auto* bytes = static_cast<volatile char*>(mapped);
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(pages));
    QElapsedTimer clock;
    for (std::size_t page = 0; page < static_cast<std::size_t>(pages); ++page) {
        clock.start();
        bytes[page * pageSize] = 1;
        us.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
    }
    munmap(mapped, length);
    return median(us);
}

}  // namespace bench
