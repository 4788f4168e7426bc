// A list box of the panel model shown as a table: one fixed-height row per list row (so a list of
// 100,000 rows opens and scrolls at once), single row selection kept in step with the list both
// ways, and optional drag-to-reorder.
#pragma once

#include <vector>

#include <QTableView>

#include "list_box_table_model.h"

namespace kvr {

class ListBoxView final : public QTableView {
    Q_OBJECT

public:
    struct Options {
        std::vector<ListBoxTableModel::Column> columns;
        // Widths of the leading columns; the last column takes the remaining width.
        std::vector<int> columnWidths;
        bool showHeadings = true;
        bool reorderable = false;
        // For a list changed step by step while the event loop is held (an analyzer run): its
        // changes are painted once, at the next turn of the event loop.
        bool paintChangesAtNextTurn = false;
    };

    ListBoxView(ListBox& list, Options options, QWidget* parent = nullptr);

    ListBoxTableModel* listModel() const { return m_model; }

private:
    void showListSelection();
    void takeViewSelection();
    void applyColumnWidths();

    ListBox& m_list;
    ListBoxTableModel* m_model;
    std::vector<int> m_columnWidths;
    bool m_showingListSelection = false;
};

}  // namespace kvr
