// The program as main() starts it, its window shown, on the emulator's pty alone. For e2e and ui
// tests only: they link the widgets.
#pragma once

#include <string>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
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

    // Chooses a tab as a click on it does: a tab's page is built when it is first chosen.
    void showTab(int index) { window.tabs()->setCurrentIndex(index); }
    // Goes through every tab as a user looking the window over does, back to the first.
    void visitTabs() {
        for (int i = window.tabs()->count() - 1; i >= 0; --i) {
            showTab(i);
        }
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
