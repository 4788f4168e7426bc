// The real main window over a controller whose unit is scripted behind a fake port: what the user
// does to the widgets reaches the handlers, and what the handlers send is in the transcript.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include "support/controller_rig.h"
#include "ui/main_window.h"

namespace kvr::test {

// The main window on the controller rig, after the enabling of a normal start and with an empty
// transcript.
struct WindowRig : ControllerRig {
    MainWindow window{controller};

    WindowRig() {
        controller.EnableMenuItems();
        unit.clearTranscript();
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

    QMenu* menu(const char* name) const { return find<QMenu>(name); }

    // The item of a menu with the given caption.
    QAction* item(const char* menuName, const QString& caption) const {
        QMenu* m = menu(menuName);
        if (m == nullptr) {
            return nullptr;
        }
        for (QAction* action : m->actions()) {
            if (action->text() == caption) {
                return action;
            }
        }
        return nullptr;
    }
};

}  // namespace kvr::test
