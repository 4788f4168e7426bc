#include "bindings.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "app/qt_text.h"
#include "widget_subscriptions.h"

namespace kvr {

void bindTextControlState(QWidget* widget, TextControl& model) {
    auto apply = [widget, &model] {
        widget->setEnabled(model.isEnabled());
        // Only a change of visibility is passed on: showing a widget that has no parent yet would
        // open it as a window of its own.
        if (widget->isVisibleTo(widget->parentWidget()) != model.isVisible()) {
            widget->setVisible(model.isVisible());
        }
    };
    widget->setEnabled(model.isEnabled());
    if (!model.isVisible()) {
        widget->hide();
    }
    keepWhileAlive(widget, model.changed.connect(apply));
    keepWhileAlive(widget, model.repaintRequested.connect([widget] { widget->repaint(); }));
    keepWhileAlive(widget, model.focusRequested.connect([widget] { widget->setFocus(); }));
}

void Binder::bind(QLabel* label, Label& model) const {
    // Texts come from the unit and from files: never interpreted as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(toQt(model.text()));
    bindTextControlState(label, model);
    keepWhileAlive(label, model.changed.connect([label, &model] {
        const QString text = toQt(model.text());
        if (label->text() != text) {
            label->setText(text);
        }
    }));
}

void Binder::bind(QGroupBox* box, GroupBox& model) const {
    box->setTitle(toQt(model.text()));
    bindTextControlState(box, model);
    keepWhileAlive(box,
                   model.changed.connect([box, &model] { box->setTitle(toQt(model.text())); }));
}

void Binder::bind(QLineEdit* field, TextField& model) const {
    field->setText(toQt(model.text()));
    bindTextControlState(field, model);
    keepWhileAlive(field, model.changed.connect([field, &model] {
        const QString text = toQt(model.text());
        // Rewriting an unchanged text would move the caret to the end while the user types.
        if (field->text() != text) {
            const QSignalBlocker blocker(field);
            field->setText(text);
        }
    }));
    // Every change of the text but the binder's own (blocked above): typing, pasting and undo, and
    // also setText() from an accessibility action or a completer, which textEdited never reports.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [&model](const QString& text) { model.setText(text.toStdString()); });
}

void Binder::bind(QPlainTextEdit* area, TextArea& model) const {
    area->setPlainText(toQt(model.text()));
    bindTextControlState(area, model);
    keepWhileAlive(area, model.changed.connect([area, &model] {
        const QString text = toQt(model.text());
        if (area->toPlainText() != text) {
            const QSignalBlocker blocker(area);
            area->setPlainText(text);
        }
    }));
    if (!area->isReadOnly()) {
        QObject::connect(area, &QPlainTextEdit::textChanged, area,
                         [area, &model] { model.setText(area->toPlainText().toStdString()); });
    }
}

void Binder::bind(QAbstractButton* button, PushButton& model) const {
    button->setEnabled(model.isEnabled());
    keepWhileAlive(
        button, model.changed.connect([button, &model] { button->setEnabled(model.isEnabled()); }));
    QObject::connect(button, &QAbstractButton::clicked, button, [&model] { model.click(); });
}

void Binder::bind(QAction* item, PushButton& model) const {
    item->setEnabled(model.isEnabled());
    keepWhileAlive(item,
                   model.changed.connect([item, &model] { item->setEnabled(model.isEnabled()); }));
    QObject::connect(item, &QAction::triggered, item, [&model] { model.click(); });
}

void Binder::bind(QCheckBox* box, CheckBox& model) const {
    auto apply = [box, &model] {
        const QSignalBlocker blocker(box);
        box->setChecked(model.isChecked());
        box->setEnabled(model.isEnabled());
    };
    apply();
    keepWhileAlive(box, model.changed.connect(apply));
    // toggled, not clicked: an accessibility action toggles the box without a click. A click
    // toggles it once and reports it once, so the handler still runs once per click.
    QObject::connect(box, &QCheckBox::toggled, box, [apply, &model](bool checked) {
        model.setChecked(checked);
        // Qt has already toggled the box; the model decides what it shows.
        apply();
    });
}

void Binder::bind(QAction* item, CheckBox& model) const {
    auto apply = [item, &model] {
        const QSignalBlocker blocker(item);
        item->setChecked(model.isChecked());
        item->setEnabled(model.isEnabled());
    };
    item->setCheckable(true);
    apply();
    keepWhileAlive(item, model.changed.connect(apply));
    // Choosing the item toggles it before it reports the trigger; toggled also sees a mark set
    // without a trigger.
    QObject::connect(item, &QAction::toggled, item, [apply, &model](bool checked) {
        model.setChecked(checked);
        apply();
    });
}

void Binder::bind(const std::vector<QAbstractButton*>& buttons, RadioGroup& model) const {
    if (buttons.empty()) {
        return;
    }
    QAbstractButton* owner = buttons.front();
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        group->addButton(buttons[i], i);
    }
    auto apply = [buttons, &model] {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            const QSignalBlocker blocker(buttons[i]);
            buttons[i]->setChecked(model.isSelected(i));
            buttons[i]->setEnabled(model.isEnabled());
        }
    };
    apply();
    keepWhileAlive(owner, model.changed.connect(apply));
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        // Whatever checked the button: a click, an arrow key, or an accessibility action, which
        // toggles it without a click. Only the checking half counts: the button it replaces
        // reports too, and so does one that our own update unchecks through the group. The
        // exclusive group refuses to uncheck the selected button, so re-selecting it reports
        // nothing and runs nothing.
        QObject::connect(buttons[i], &QAbstractButton::toggled, owner, [apply, i, &model](bool on) {
            if (on) {
                model.select(i);
                apply();
            }
        });
    }
}

void Binder::bind(QComboBox* list, PopupList& model) const {
    auto apply = [list, &model] {
        const QSignalBlocker blocker(list);
        bool same = list->count() == model.count();
        for (int i = 0; same && i < model.count(); ++i) {
            same = list->itemText(i) == toQt(model.row(i));
        }
        if (!same) {
            list->clear();
            for (const auto& row : model.rows()) {
                list->addItem(toQt(row));
            }
        }
        list->setCurrentIndex(model.selected());
    };
    apply();
    keepWhileAlive(list, model.changed.connect(apply));
    // Any change of the current row that is not our own (blocked above), not only the user's pick
    // that activated reports: a row set by keys, by the program or by an accessibility client.
    // Picking the row already current changes nothing and reports nothing.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [apply, &model](int row) {
        model.select(row);
        apply();
    });
}

void Binder::bind(const std::vector<QAction*>& actions, MenuItemArray& model) const {
    auto apply = [actions, &model](int i) {
        if (i < 0 || i >= static_cast<int>(actions.size())) {
            return;
        }
        QAction* action = actions[i];
        const QSignalBlocker blocker(action);
        action->setText(toQt(model.caption(i)));
        action->setChecked(model.isMarked(i));
        action->setEnabled(model.isEnabled(i));
    };
    for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
        actions[i]->setCheckable(true);
        apply(i);
        // toggled rather than triggered: choosing a checkable item toggles it before it reports
        // the trigger, so this sees every choice once, and also a mark toggled without a trigger
        // (toggle() or setChecked() from anything but this binder, whose updates are blocked).
        QObject::connect(actions[i], &QAction::toggled, actions[i], [apply, i, &model] {
            // Qt has already toggled the check mark; the handler sets the marks.
            apply(i);
            model.trigger(i);
        });
    }
    // Held by the first action: the actions of one array live and die with their menu.
    if (!actions.empty()) {
        keepWhileAlive(actions.front(), model.changed.connect(apply));
    }
}

}  // namespace kvr
