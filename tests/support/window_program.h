// The whole program on one serial device, as a user runs it: the real window (offscreen), the
// controller and the QtSerialPort binding with that device as its only port, every line written
// recorded on the way. Started at once, as at launch.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <string>

#include "app/controller.h"
#include "link/clock.h"
#include "link/qt/qt_serial_port.h"
#include "support/fake_dialogs.h"
#include "support/recording_port.h"
#include "ui/main_window.h"

namespace kvr::test {

struct WindowProgram {
    // preferencesFolder: empty = a fresh temporary folder of its own.
    explicit WindowProgram(const std::string& devicePath, const QString& preferencesFolder = {})
        : binding({devicePath}, QtSerialPortBinding::SystemPorts::Skip),
          port(binding),
          controller(port, clock, dialogs,
                     (preferencesFolder.isEmpty() ? ownPreferences.path() : preferencesFolder)
                         .toStdString()),
          window(controller) {
        port.linkDown = [this] { return controller.channel.linkDown(); };
        window.show();
        controller.start();
    }

    // Opens the menu as a click does, then chooses the item with that caption if it is enabled.
    bool choose(const char* menuName, const QString& caption) {
        auto* menu = window.findChild<QMenu*>(QString::fromLatin1(menuName));
        if (menu == nullptr) {
            return false;
        }
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == caption && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    QString label(const char* name) const {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    QTemporaryDir ownPreferences;
    QtSerialPortBinding binding;
    RecordingPort port;
    SteadyClock clock;
    FakeDialogs dialogs;
    Controller controller;
    MainWindow window;
};

}  // namespace kvr::test
