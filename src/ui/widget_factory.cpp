/*
 * Creates the window's widgets in a uniform way: make the widget under the given parent, name it,
 * set its fixed properties, then hand it to the binder together with its model. Plain texts,
 * headings and untitled-by-model groups skip the naming and binding, since they have no model
 * behind them. The parent owns the widget, so callers may keep the returned pointer only as long
 * as the parent lives.
 */
#include "widget_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/qt_text.h"

namespace kvr {

QLabel* WidgetFactory::text(const char* caption, QWidget* parent) const {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    // QLabel otherwise guesses the format, and a caption that looks like markup would be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* WidgetFactory::heading(const char* caption, QWidget* parent) const {
    QLabel* label = text(caption, parent);
    // Works on a copy of the label's current font, so only the weight differs from the other
    // texts.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QGroupBox* WidgetFactory::group(const char* title, QWidget* parent) const {
    return new QGroupBox(QString::fromUtf8(title), parent);
}

QLabel* WidgetFactory::label(Label& model, const char* name, QWidget* parent) const {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    m_binder.bind(label, model);
    return label;
}

QGroupBox* WidgetFactory::groupBox(GroupBox& model, const char* name, QWidget* parent) const {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    m_binder.bind(box, model);
    return box;
}

QLineEdit* WidgetFactory::field(TextField& model, const char* name, QWidget* parent) const {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    m_binder.bind(field, model);
    return field;
}

QPlainTextEdit* WidgetFactory::textArea(TextArea& model, const char* name, QWidget* parent) const {
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(QString::fromLatin1(name));
    // Stops typing only; text set by the program still appears, and the user can still select and
    // copy it.
    area->setReadOnly(true);
    // Tab moves on to the next control rather than staying in the area.
    area->setTabChangesFocus(true);
    // A bar that came and went would change the width of the text and wrap its lines anew as the
    // content grows.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_binder.bind(area, model);
    return area;
}

QPushButton* WidgetFactory::button(PushButton& model, const char* name, QWidget* parent) const {
    auto* button = new QPushButton(toQt(model.caption()), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Return in a text field must not press a button of the window.
    button->setAutoDefault(false);
    m_binder.bind(button, model);
    return button;
}

QCheckBox* WidgetFactory::checkBox(CheckBox& model, const char* name, QWidget* parent) const {
    auto* box = new QCheckBox(toQt(model.caption()), parent);
    box->setObjectName(QString::fromLatin1(name));
    m_binder.bind(box, model);
    return box;
}

QComboBox* WidgetFactory::popup(PopupList& model, const char* name, QWidget* parent) const {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    m_binder.bind(list, model);
    return list;
}

// Makes one button for each option and binds them in a single call, as one group. The position in
// the returned vector is the option's index in the model; a group with no options gives an empty
// vector.
std::vector<QRadioButton*> WidgetFactory::radios(RadioGroup& model, QWidget* parent) const {
    std::vector<QRadioButton*> buttons;
    // A second list of the same pointers, because a vector of QRadioButton pointers does not
    // convert to one of QAbstractButton pointers.
    std::vector<QAbstractButton*> bound;
    for (int i = 0; i < model.count(); ++i) {
        auto* button = new QRadioButton(toQt(model.caption(i)), parent);
        // Names combine the group's name and the index: a group named Range_RB gives Range_RB(0),
        // Range_RB(1) and so on.
        button->setObjectName(QStringLiteral("%1(%2)").arg(toQt(model.name())).arg(i));
        buttons.push_back(button);
        bound.push_back(button);
    }
    m_binder.bind(bound, model);
    return buttons;
}

}  // namespace kvr
