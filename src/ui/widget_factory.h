// Creates the window's widgets already bound to their panel-model controls and named as the
// system names them, so every page is built the same way.
#pragma once

#include <vector>

#include <QtGlobal>

#include "bindings.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
QT_END_NAMESPACE

namespace kvr {

class WidgetFactory {
public:
    explicit WidgetFactory(Binder binder) : m_binder(binder) {}

    const Binder& binder() const { return m_binder; }

    // Static texts of the window.
    QLabel* text(const char* caption, QWidget* parent) const;
    QLabel* heading(const char* caption, QWidget* parent) const;
    QGroupBox* group(const char* title, QWidget* parent) const;

    // Controls of the panel model.
    QLabel* label(Label& model, const char* name, QWidget* parent) const;
    QGroupBox* groupBox(GroupBox& model, const char* name, QWidget* parent) const;
    QLineEdit* field(TextField& model, const char* name, QWidget* parent) const;
    QPlainTextEdit* textArea(TextArea& model, const char* name, QWidget* parent) const;
    QPushButton* button(PushButton& model, const char* name, QWidget* parent) const;
    QCheckBox* checkBox(CheckBox& model, const char* name, QWidget* parent) const;
    QComboBox* popup(PopupList& model, const char* name, QWidget* parent) const;
    // Button i is named "<name>(i)".
    std::vector<QRadioButton*> radios(RadioGroup& model, QWidget* parent) const;

private:
    Binder m_binder;
};

}  // namespace kvr
