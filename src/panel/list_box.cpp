/*
 * Edits the rows and the selection, and notifies observers once the data is in place, so they can
 * read the list from inside a notification. Rows come in through fitted(), which gives them
 * exactly m_columnCount cells; cell() and setCell() rely on that when they check a column against
 * the count alone. A change of column count therefore drops the old rows.
 */
#include "panel/list_box.h"

namespace kvr {

void ListBox::setColumnCount(int columnCount) {
    m_columnCount = columnCount;
    replaceAllRows({});
}

const std::string& ListBox::cell(int row, int column) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columnCount) {
        return none;
    }
    return m_rows[row][column];
}

void ListBox::setCell(int row, int column, std::string text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columnCount) {
        return;
    }
    m_rows[row][column] = std::move(text);
    cellChanged.notify(row, column);
}

ListBox::Row ListBox::fitted(Row row) const {
    row.resize(m_columnCount);
    return row;
}

void ListBox::appendRow(Row row) {
    m_rows.push_back(fitted(std::move(row)));
    rowsInserted.notify(rowCount() - 1, rowCount() - 1);
}

void ListBox::appendFitted(std::vector<Row> rows) {
    m_rows.reserve(m_rows.size() + rows.size());
    for (auto& row : rows) {
        m_rows.push_back(fitted(std::move(row)));
    }
}

void ListBox::appendRows(std::vector<Row> rows) {
    if (rows.empty()) {
        return;
    }
    // Taken before the rows go in: adding two rows to a list of three notifies 3 and 4.
    const int first = rowCount();
    appendFitted(std::move(rows));
    rowsInserted.notify(first, rowCount() - 1);
}

void ListBox::removeRow(int index) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    m_rows.erase(m_rows.begin() + index);
    const int oldSelection = m_selected;
    if (m_selected == index) {
        m_selected = -1;
    } else if (m_selected > index) {
        --m_selected;
    }
    rowRemoved.notify(index);
    // Sent after rowRemoved, when observers have already heard of the removal. With row 5
    // selected, removing row 2 announces 4, although the selected row is the same one.
    if (m_selected != oldSelection) {
        selectionChanged.notify(m_selected);
    }
}

void ListBox::removeAllRows() {
    replaceAllRows({});
}

void ListBox::replaceAllRows(std::vector<Row> rows) {
    m_rows.clear();
    appendFitted(std::move(rows));
    // No selectionChanged follows, so an observer of reset must take the selection as cleared.
    m_selected = -1;
    reset.notify();
}

void ListBox::moveRow(int from, int to) {
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) {
        return;
    }
    Row moved = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + from);
    // The row is erased first, so `to` is its final index: in A B C D, moving 1 to 3 gives A C D
    // B. A selection on C then goes from 2 to 1, announced by rowMoved alone.
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    // The selection stays with the row it was on.
    if (m_selected == from) {
        m_selected = to;
    } else if (from < m_selected && m_selected <= to) {
        --m_selected;
    } else if (to <= m_selected && m_selected < from) {
        ++m_selected;
    }
    rowMoved.notify(from, to);
}

void ListBox::select(int index) {
    const int next = (index >= 0 && index < rowCount()) ? index : -1;
    if (next != m_selected) {
        m_selected = next;
        selectionChanged.notify(m_selected);
    }
}

}  // namespace kvr
