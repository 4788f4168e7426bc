// Names and descriptions for assistive technology, taken from the captions the user sees.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace kvr {

// A caption as a name: access-key ampersands and a trailing colon removed, blanks trimmed.
QString accessibleNameOf(const QString& caption);

// The label names the field: it becomes the label's buddy and takes the caption as its name.
void labelField(QLabel* label, QWidget* field);

// A status value label keeps its text as its name; the caption beside it describes it.
void describeValue(QLabel* value, const QString& caption);

}  // namespace kvr
