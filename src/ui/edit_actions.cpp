/*
 * Builds the Edit menu and routes its commands to the widget that has the focus when one is
 * triggered. addEditActions creates the actions through add, and each action carries only its Edit
 * value. On a trigger, applyToFocused looks up the focused widget, and the apply overload for its
 * type makes the call. No target is stored, so the same actions serve every field.
 */
#include "edit_actions.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "command_log_dock.h"

namespace kvr {

namespace {

enum class Edit { Undo, Cut, Copy, Paste, Clear, SelectAll };

void apply(QLineEdit* field, Edit edit) {
    switch (edit) {
        case Edit::Undo:
            field->undo();
            break;
        case Edit::Cut:
            field->cut();
            break;
        case Edit::Copy:
            field->copy();
            break;
        case Edit::Paste:
            field->paste();
            break;
        case Edit::Clear:
            // Without a selection, del() would erase the character after the cursor, so the
            // command is held back unless text is selected.
            if (!field->isReadOnly() && field->hasSelectedText()) {
                field->del();
            }
            break;
        case Edit::SelectAll:
            field->selectAll();
            break;
    }
}

void apply(QPlainTextEdit* area, Edit edit) {
    switch (edit) {
        case Edit::Undo:
            area->undo();
            break;
        case Edit::Cut:
            area->cut();
            break;
        case Edit::Copy:
            area->copy();
            break;
        case Edit::Paste:
            area->paste();
            break;
        case Edit::Clear:
            // A text cursor edits the document directly and does not heed the widget's read-only
            // setting, hence the test.
            if (!area->isReadOnly()) {
                // textCursor() returns a copy, but the copy works on the same document, so it need
                // not be set back. With no selection it removes nothing.
                area->textCursor().removeSelectedText();
            }
            break;
        case Edit::SelectAll:
            area->selectAll();
            break;
    }
}

void applyToFocused(Edit edit) {
    // This may be null; qobject_cast then gives null each time and the command does nothing, as it
    // does for a widget of another type.
    QWidget* focused = QApplication::focusWidget();
    if (auto* field = qobject_cast<QLineEdit*>(focused)) {
        apply(field, edit);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(focused)) {
        apply(area, edit);
    } else if (auto* log = qobject_cast<CommandLogView*>(focused)) {
        // The log is read-only: copying and selecting are all that apply.
        if (edit == Edit::Copy) {
            log->copySelection();
        } else if (edit == Edit::SelectAll) {
            log->selectAll();
        }
    }
}

QAction* add(QMenu* menu, const char* caption, Edit edit, const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, action, [edit] { applyToFocused(edit); });
    return action;
}

}  // namespace

EditActions addEditActions(QMenu* menu) {
    EditActions actions;
    actions.undo = add(menu, "&Undo", Edit::Undo, QKeySequence::Undo);
    menu->addSeparator();
    actions.cut = add(menu, "Cu&t", Edit::Cut, QKeySequence::Cut);
    actions.copy = add(menu, "&Copy", Edit::Copy, QKeySequence::Copy);
    actions.paste = add(menu, "&Paste", Edit::Paste, QKeySequence::Paste);
    // No shortcut is given, so the Del key stays an ordinary key press for the focused widget.
    actions.clear = add(menu, "&Delete", Edit::Clear);
    menu->addSeparator();
    actions.selectAll = add(menu, "Select &All", Edit::SelectAll, QKeySequence::SelectAll);
    // The menu owns the actions, so these pointers are good only as long as it lives.
    return actions;
}

}  // namespace kvr
