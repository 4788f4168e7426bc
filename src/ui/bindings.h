// One binder per panel-model primitive: the widget mirrors the model, and the user's action goes
// through the same model call as a program-made change, so a handler runs exactly once.
#pragma once

#include <vector>

#include <QtGlobal>

#include "panel/check_box.h"
#include "panel/menu_item_array.h"
#include "panel/popup_list.h"
#include "panel/push_button.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class Binder {
public:
    void bind(QLabel* label, Label& model) const;
    void bind(QGroupBox* box, GroupBox& model) const;
    void bind(QLineEdit* field, TextField& model) const;
    void bind(QPlainTextEdit* area, TextArea& model) const;
    void bind(QAbstractButton* button, PushButton& model) const;
    // A menu item that does what a button of the panel does, enabled with it.
    void bind(QAction* item, PushButton& model) const;
    void bind(QCheckBox* box, CheckBox& model) const;
    // A checkable menu item that is a check box of the panel.
    void bind(QAction* item, CheckBox& model) const;
    // buttons[i] is button i of the group.
    void bind(const std::vector<QAbstractButton*>& buttons, RadioGroup& model) const;
    void bind(QComboBox* list, PopupList& model) const;
    // actions[i] is the item with index i, whatever order the menu shows them in.
    void bind(const std::vector<QAction*>& actions, MenuItemArray& model) const;
};

// The enabled, visible, repaint-now and focus requests that every text-bearing control shares.
void bindTextControlState(QWidget* widget, TextControl& model);

}  // namespace kvr
