// Qt's raster painter splits a fill of more than about a hundred spans (a line or frame taller than
// a hundred pixels, as the tab page's frame) into pieces for the global thread pool, and waits for
// them. The pool starts a thread for each piece it has no idle thread for, on the thread that
// paints: the window's first paint started seven, each a clone and a mapped stack on the window's
// thread, and then woke them one by one, where filling those few hundred pixels takes
// microseconds.
//
// The window's fills are small (a window, a chart), so one helper thread takes the pieces, one
// after the other, each with a single hand-over; it is started on another CPU before the first
// paint, so the window's thread starts none. Qt fills the same pixels whichever thread fills them.
// The program itself runs nothing on the pool.
#pragma once

#include <memory>

#include "system/background_thread.h"

namespace kvr {

// Limits Qt's global thread pool to one thread, kept for the program's life, and starts that
// thread from another CPU; the start is done at the latest when the returned thread goes. Called
// once the application exists, before the window's first paint.
std::unique_ptr<BackgroundThread> startPaintHelperThread();

}  // namespace kvr
