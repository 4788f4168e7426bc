#include "screenshot.h"

#include <cstdio>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

#include "app/startup_trace.h"
#include "main_window.h"
#include "window_picture.h"

namespace kvr {

std::optional<ScreenshotRequest> screenshotRequestFromEnvironment() {
    const QString path = qEnvironmentVariable("KVR_SCREENSHOT");
    if (path.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const int tab = qEnvironmentVariableIntValue("KVR_SCREENSHOT_TAB", &ok);
    return ScreenshotRequest{
        path, ok ? tab : 0,
        qEnvironmentVariable("KVR_SCREENSHOT_CLICK").split(',', Qt::SkipEmptyParts)};
}

void scheduleScreenshot(MainWindow& window, const ScreenshotRequest& request) {
    QTimer::singleShot(0, &window, [&window, request] {
        if (request.tab >= 0 && request.tab < window.tabs()->count()) {
            window.tabs()->setCurrentIndex(request.tab);
        }
        for (const QString& name : request.clicks) {
            if (auto* button = window.findChild<QAbstractButton*>(name.trimmed())) {
                button->click();
            } else {
                std::fprintf(stderr, "no button named %s to click\n", qPrintable(name));
            }
        }
        // What the clicks changed is laid out before the picture is taken: the analyzer chart
        // follows a run at the next turn of the event loop and lays itself out at the one after.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QPixmap picture = windowPicture(window);
        markStartupPhase("picture drawn");
        const bool saved = picture.save(request.path, "PNG");
        markStartupPhase("picture saved");
        if (!saved) {
            std::fprintf(stderr, "could not write the screenshot to %s\n",
                         qPrintable(request.path));
        }
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

}  // namespace kvr
