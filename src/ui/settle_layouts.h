// Lays out now what the window's building and its opening sequence asked for, so that its first
// paint is its only one. Qt takes a widget's changed size one level of nesting per turn of the
// event loop (each push button asks again once its style is applied), so a change deep in a page
// would reach the tab widget only after the first paint, and the tab widget then repaints the whole
// window a second time.
#pragma once

namespace kvr {

void settlePendingLayouts();

}  // namespace kvr
