// The pattern checkmarks as one Qt list, so that QCOMPARE shows which items differed.
#pragma once

#include <QString>
#include <QStringList>

#include "state/generator_state.h"
#include "support/qt_text.h"

namespace kvr::test {

// "Grayscale100(13)" for every marked item of the nine pattern arrays.
inline QStringList markedPatterns(const GeneratorState& state) {
    QStringList marked;
    for (const auto& array : state.patterns) {
        for (int i = 0; i < array.count(); ++i) {
            if (array.isMarked(i)) {
                marked.append(QString("%1(%2)").arg(qs(array.name())).arg(i));
            }
        }
    }
    return marked;
}

}  // namespace kvr::test
