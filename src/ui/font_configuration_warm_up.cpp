#include "font_configuration_warm_up.h"

#include <optional>

#include <fontconfig/fontconfig.h>

#include "system/background_thread.h"

namespace kvr {

namespace {

std::optional<BackgroundThread>& reading() {
    // One configuration per process, so one reading; ended at the latest when the process exits.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): fontconfig's is global
    // too
    static std::optional<BackgroundThread> thread;
    return thread;
}

}  // namespace

void startReadingFontConfiguration() {
    if (!reading()) {
        // Qt's own first text calls FcInit too, which then finds the configuration loaded.
        reading().emplace([] { FcInit(); });
    }
}

void awaitFontConfiguration() {
    if (reading()) {
        reading()->wait();
    }
}

}  // namespace kvr
