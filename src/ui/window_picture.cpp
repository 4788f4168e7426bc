#include "window_picture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kvr {

QPixmap windowPicture(QWidget& window) {
    // The window's first exposure, and any repaint it asked for, wait in the event queue until
    // then.
    QCoreApplication::processEvents();
    QPixmap picture;
    const QWindow* handle = window.windowHandle();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && handle != nullptr &&
        handle->isExposed()) {
        if (QScreen* screen = window.screen()) {
            picture = screen->grabWindow(window.winId());
        }
    }
    if (picture.size() != window.size() * window.devicePixelRatio()) {
        picture = window.grab();
    }
    return picture;
}

}  // namespace kvr
