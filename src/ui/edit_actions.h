// The Edit menu: the toolkit's standard editing commands, applied to the focused text field.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
QT_END_NAMESPACE

namespace kvr {

struct EditActions {
    QAction* undo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* clear = nullptr;
    QAction* selectAll = nullptr;
};

// Fills menu with the editing commands and their standard shortcuts.
EditActions addEditActions(QMenu* menu);

}  // namespace kvr
