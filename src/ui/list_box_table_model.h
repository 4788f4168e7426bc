// A list box of the panel model as a Qt table model: it follows the list's fine-grained change
// notices (an appended row is one inserted row, never a reset), and a drag within the view moves
// the row in the list.
#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "panel/list_box.h"

namespace kvr {

class ListBoxTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString heading;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // columns describes the list's columns as far as known; further columns are plain.
    ListBoxTableModel(ListBox& list, std::vector<Column> columns, QObject* parent = nullptr);

    ListBox& list() const { return m_list; }
    // True while the model passes on a change the list made, so that the view's own reaction to it
    // is not mistaken for the user's.
    bool isFollowingList() const { return m_following; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Moves the dragged row within the list; the view removes nothing afterwards, because this
    // model offers no removeRows.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

private:
    int draggedRow(const QMimeData* data) const;
    void followReset();

    ListBox& m_list;
    std::vector<Column> m_columns;
    // What the view was last told; the list has already changed when it announces a change.
    int m_rowCount;
    int m_columnCount;
    bool m_following = false;
};

}  // namespace kvr
