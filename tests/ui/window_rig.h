// The real main window over a controller whose unit is scripted behind a fake port: what the user
// does to the widgets reaches the handlers, and what the handlers send is in the transcript.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "app/controller.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "support/qt_text.h"
#include "support/scripted_unit.h"
#include "ui/main_window.h"

namespace kvr::test {

struct WindowRig {
    FakeClock clock;
    FakePort port{clock};
    ScriptedUnit unit{port};
    FakeDialogs dialogs;
    QTemporaryDir preferences;
    Controller controller{port, clock, dialogs, preferences.path().toStdString()};
    MainWindow window{controller};

    // Connected to the unit on port 0 without a scan, so the window's controls keep their initial
    // contents; with the start-up marks and enabling, as after a normal start.
    WindowRig() {
        port.bind(0);
        port.open();
        controller.channel.setAuthorized(true);
        controller.state.setDefaultMarks();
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
    QStringList transcript() const { return qsList(unit.transcript); }
};

}  // namespace kvr::test
