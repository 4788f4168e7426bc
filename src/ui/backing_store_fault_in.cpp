#include "backing_store_fault_in.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

namespace kvr {

namespace {

// Small enough that the window's thread, waiting for the memory map, waits for a few page faults
// at most, even where each goes to a virtual machine's host.
constexpr std::uintptr_t kPagesPerCall = 4;

}  // namespace

std::unique_ptr<BackgroundThread> faultInBackingStore(QWidget& window) {
    QBackingStore* store = window.isVisible() ? window.backingStore() : nullptr;
    if (store == nullptr) {
        return nullptr;
    }
    // Sized now to the window, as the first paint would size it; that paint then finds it sized.
    if (store->size() != window.size()) {
        store->resize(window.size());
    }
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (image == nullptr || image->isNull()) {
        return nullptr;
    }
    // Whole pages around the pixels: populating changes no byte, so the part of a page that holds
    // something else is left as it was.
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = std::bit_cast<std::uintptr_t>(image->constBits());
    const std::uintptr_t begin = first & ~(pageSize - 1);
    const std::uintptr_t end = first + static_cast<std::uintptr_t>(image->sizeInBytes());
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t step = kPagesPerCall * pageSize;
    return std::make_unique<BackgroundThread>([begin, end, step] {
        // A failure leaves the pages to the paint, as without this call; so does a store Qt has
        // replaced meanwhile, whose memory may since hold something else, which populating leaves
        // as it is. The address is the page's.
        for (std::uintptr_t at = begin; at < end; at += step) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
            if (::madvise(reinterpret_cast<void*>(at), std::min(step, end - at),
                          MADV_POPULATE_WRITE) != 0) {
                return;
            }
        }
    });
#else
    return nullptr;
#endif
}

}  // namespace kvr
