// The cells of one row of a table view as its model shows them, for comparing with a table.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

namespace kvr::test {

inline QStringList cellsOf(const QTableView* view, int row) {
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        cells.append(view->model()->index(row, c).data().toString());
    }
    return cells;
}

}  // namespace kvr::test
