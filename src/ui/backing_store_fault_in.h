// Brings a shown window's backing store into memory, on another CPU, before its first paint.
//
// The first paint fills every pixel of the store (the window paints its own background), and the
// first touch of each fresh page is a page fault of its own: some 500 for the main window. Where
// a fault costs about 10 µs, as on a virtual machine whose faults go to the host, one call for
// all the pages took 2.6 ms off the start. The pages are the ones the paint would touch anyway,
// so the program holds no more memory than before.
//
// Bringing them in still costs the kernel's own work for each page (taking it, zeroing it): on
// another CPU, that work overlaps the window's opening sequence instead of coming before its paint.
// It is done a few pages at a time. The kernel holds the process's memory map for as long as one
// call populates, and the window's thread needs that map whenever it maps or unmaps memory (an
// allocation that grows the heap, a port's buffers during the scan); populating the whole store in
// one call made the scan wait for it, half a millisecond and more.
//
// Nothing happens where the store is not an image in this process's memory, or where the system
// cannot populate memory ahead (Linux before 5.14): the paint then faults the pages in as before.
#pragma once

#include <memory>

#include "system/background_thread.h"

class QWidget;

namespace kvr {

// Sizes the store to the window, as the first paint would size it, and starts bringing its pages
// in; the work ends at the latest when the returned thread goes, which its holder lets happen
// before the paint. Empty when there is nothing to bring in. Nothing the window does meanwhile
// depends on it: the pages are only taken, never written.
std::unique_ptr<BackgroundThread> faultInBackingStore(QWidget& window);

}  // namespace kvr
