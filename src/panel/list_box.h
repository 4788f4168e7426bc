// A list box of the panel model: rows of text cells and one selected row (-1 for none). Changes are
// announced one kind at a time, so a view can follow 100,000 rows without rebuilding itself.
#pragma once

#include <string>
#include <vector>

#include "panel/notifier.h"

namespace kvr {

class ListBox {
public:
    using Row = std::vector<std::string>;

    explicit ListBox(int columnCount) : m_columnCount(columnCount) {}

    int columnCount() const { return m_columnCount; }
    // Changing the column count empties the list.
    void setColumnCount(int columnCount);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(index); }
    const std::string& cell(int row, int column) const;
    void setCell(int row, int column, std::string text);

    // Rows are padded or cut to the column count.
    void appendRow(Row row);
    void appendRows(std::vector<Row> rows);
    void removeRow(int index);
    void removeAllRows();
    // Every row replaced at once, the selection cleared: one reset to follow, where emptying the
    // list and appending rows would make a view follow the reset and then the insertion.
    void replaceAllRows(std::vector<Row> rows);
    // Moves one row so that it ends up at index `to` (a drag to reorder).
    void moveRow(int from, int to);

    int selectedIndex() const { return m_selected; }
    // An index outside the rows leaves no row selected.
    void select(int index);

    Notifier<> reset;                 // everything changed
    Notifier<int, int> rowsInserted;  // first, last
    Notifier<int> rowRemoved;         // index it had
    Notifier<int, int> rowMoved;      // from, to
    Notifier<int, int> cellChanged;   // row, column
    Notifier<int> selectionChanged;   // new index or -1

private:
    Row fitted(Row row) const;
    void appendFitted(std::vector<Row> rows);

    int m_columnCount;
    std::vector<Row> m_rows;
    int m_selected = -1;
};

}  // namespace kvr
