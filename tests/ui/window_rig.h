// The real main window over a controller whose unit is scripted behind a fake port: what the user
// does to the widgets reaches the handlers, and what the handlers send is in the transcript.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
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
