// The checkmarks of the menu arrays as Qt lists, so that QCOMPARE shows which items differed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "state/generator_state.h"
#include "support/qt_text.h"

namespace kvr::test {

inline QList<int> marksOf(const MenuItemArray& array) {
    QList<int> marked;
    for (int i = 0; i < array.count(); ++i) {
        if (array.isMarked(i)) {
            marked.append(i);
        }
    }
    return marked;
}

// "F60(8)" for every marked format item, in menu order.
inline QStringList markedFormats(GeneratorState& state) {
    QStringList marked;
    for (auto* array : state.formatArrays()) {
        for (const int i : marksOf(*array)) {
            marked.append(QString("%1(%2)").arg(qs(array->name())).arg(i));
        }
    }
    return marked;
}

// "Grayscale100(13)" for every marked item of the nine pattern arrays.
inline QStringList markedPatterns(const GeneratorState& state) {
    QStringList marked;
    for (const auto& array : state.patterns) {
        for (const int i : marksOf(array)) {
            marked.append(QString("%1(%2)").arg(qs(array.name())).arg(i));
        }
    }
    return marked;
}

}  // namespace kvr::test
