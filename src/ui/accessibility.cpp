/*
 * Turns visible captions into plain names and attaches them to widgets; "&Save && close:" becomes
 * "Save & close".
 */
#include "accessibility.h"

#include <QLabel>
#include <QWidget>

namespace kvr {

QString accessibleNameOf(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" shows one ampersand; a single one marks the access key.
        if (caption[i] == u'&') {
            // The second ampersand is skipped here, so it cannot be read as the start of another
            // pair.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                name += u'&';
                ++i;
            }
            continue;
        }
        name += caption[i];
    }
    // Trimming first exposes a colon followed by blanks; the last trim removes blanks before it.
    name = name.trimmed();
    if (name.endsWith(u':')) {
        name.chop(1);
    }
    return name.trimmed();
}

void labelField(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    field->setAccessibleName(accessibleNameOf(label->text()));
}

void describeValue(QLabel* value, const QString& caption) {
    value->setAccessibleDescription(accessibleNameOf(caption));
}

}  // namespace kvr
