// Brings a shown window's backing store into memory in one step, before its first paint.
//
// The first paint fills every pixel of the store (the window paints its own background), and the
// first touch of each fresh page is a page fault of its own: some 500 for the main window. Where
// a fault costs about 10 µs, as on a virtual machine whose faults go to the host, one call for
// all the pages took 2.6 ms off the start. The pages are the ones the paint would touch anyway,
// so the program holds no more memory than before.
//
// Nothing happens where the store is not an image in this process's memory, or where the system
// cannot populate memory ahead (Linux before 5.14): the paint then faults the pages in as before.
#pragma once

class QWidget;

namespace kvr {

void faultInBackingStore(QWidget& window);

}  // namespace kvr
