// The program as main() starts it, its window shown, on the emulator's pty alone. For e2e and ui
// tests only: they link the widgets.
#pragma once

#include <string>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTest>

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

    // Opens the menu as a click does, then chooses the item with that caption if it is enabled.
    bool choose(const char* menuName, const QString& caption) {
        auto* menu = find<QMenu>(menuName);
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

    QString label(const char* name) const { return find<QLabel>(name)->text(); }

    MainWindow window;
};

}  // namespace kvr::test
