// The rows of a list box as Qt lists, so that QCOMPARE shows which cells differed.
#pragma once

#include <QStringList>

#include "panel/list_box.h"
#include "support/qt_text.h"

namespace kvr::test {

// A row past the end reads as empty cells, so a missing row fails the comparison instead of
// aborting the test.
inline QStringList rowOf(const ListBox& list, int index) {
    QStringList cells;
    for (int c = 0; c < list.columnCount(); ++c) {
        cells.append(qs(list.cell(index, c)));
    }
    return cells;
}

// Every row with its cells joined by "|".
inline QStringList rowsOf(const ListBox& list) {
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        rows << rowOf(list, i).join('|');
    }
    return rows;
}

}  // namespace kvr::test
