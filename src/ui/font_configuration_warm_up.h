// The system's font configuration, read on another CPU while the window's program starts, so that
// the window's first text does not wait for it.
#pragma once

namespace kvr {

// Starts reading it; called first thing in main, before anything else reads it. Reading it is the
// largest part of the first text Qt lays out (about 2 ms: dozens of files parsed), and fontconfig
// keeps one configuration for the process, whichever thread reads it.
void startReadingFontConfiguration();

// Returns once it has been read, at once when no reading was started. Called before the window
// measures its first text, so that Qt finds the configuration ready instead of reading it a second
// time alongside.
void awaitFontConfiguration();

}  // namespace kvr
