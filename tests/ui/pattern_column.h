// The Pattern cells of a list, read from the panel model or from the view's model, for comparing
// row orders.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include "panel/list_box.h"

namespace kvr::test {

inline QStringList patternColumn(const ListBox& list) {
    QStringList names;
    for (int i = 0; i < list.rowCount(); ++i) {
        names.append(QString::fromStdString(list.cell(i, 0)));
    }
    return names;
}

inline QStringList patternColumn(const QAbstractItemModel* model) {
    QStringList names;
    for (int i = 0; i < model->rowCount(); ++i) {
        names.append(model->index(i, 0).data().toString());
    }
    return names;
}

}  // namespace kvr::test
