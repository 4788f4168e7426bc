// Builds the menu bar from the generator's tables: every item array becomes checkable actions bound
// to its menu-item array, in the order the menus show them.
#pragma once

#include <vector>

#include <QtGlobal>

#include "edit_actions.h"
#include "state/generator_state.h"

QT_BEGIN_NAMESPACE
class QMenu;
class QMenuBar;
QT_END_NAMESPACE

namespace kvr {

class Binder;

struct MenuBarActions {
    QAction* openHistory = nullptr;
    QAction* saveHistory = nullptr;
    // Bound by the window to the analyzer tab's button.
    QAction* exportResults = nullptr;
    QAction* quit = nullptr;
    QAction* about = nullptr;
    EditActions edit;
    // The Calibration menu: the network patch source.
    QAction* connectCalibration = nullptr;
    QAction* disconnectCalibration = nullptr;
    QAction* recordPatches = nullptr;
    QAction* verifyPatches = nullptr;
    QAction* savePatchReport = nullptr;
    // The window adds its dock toggles here.
    QMenu* view = nullptr;
    // Every menu and submenu, for the menu-enabling pass before any of them opens.
    std::vector<QMenu*> menus;
};

MenuBarActions buildMenuBar(QMenuBar* bar, GeneratorState& state, const Binder& binder);

}  // namespace kvr
