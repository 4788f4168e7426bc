// A debugging aid for looking at the window without a screen: KVR_SCREENSHOT=file.png (and
// optionally KVR_SCREENSHOT_TAB=N, counting from 0, and KVR_SCREENSHOT_CLICK=name,name: buttons to
// click first, by object name) saves a picture of the window once start-up is done, then ends the
// program.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace kvr {

class MainWindow;

struct ScreenshotRequest {
    QString path;
    int tab = 0;
    QStringList clicks;
};

std::optional<ScreenshotRequest> screenshotRequestFromEnvironment();

// Once the event loop runs: shows the tab, saves the picture and quits (exit status 1 when the
// file could not be written).
void scheduleScreenshot(MainWindow& window, const ScreenshotRequest& request);

}  // namespace kvr
