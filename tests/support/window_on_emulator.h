// The program as main() starts it, its window shown, on the emulator's pty alone. For e2e and ui
// tests only: they link the widgets.
#pragma once

#include <QPushButton>
#include <QString>
#include <QTest>
#include <string>

#include "support/controller_on_emulator.h"
#include "ui/main_window.h"

namespace kvr::test {

struct WindowOnEmulator : ControllerOnEmulator {
    WindowOnEmulator(const std::string& devicePath, const QString& preferencesFolder)
        : ControllerOnEmulator(devicePath, preferencesFolder), window(controller) {
        window.show();
        controller.start();
    }

    template <typename T>
    T* find(const char* name) const {
        return window.findChild<T*>(QString::fromLatin1(name));
    }

    void press(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    MainWindow window;
};

}  // namespace kvr::test
