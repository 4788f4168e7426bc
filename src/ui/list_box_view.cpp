#include "list_box_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "paint_at_next_turn.h"
#include "widget_subscriptions.h"

namespace kvr {

ListBoxView::ListBoxView(ListBox& list, Options options, QWidget* parent)
    : QTableView(parent),
      m_list(list),
      m_model(new ListBoxTableModel(list, std::move(options.columns), this)),
      m_columnWidths(std::move(options.columnWidths)) {
    if (options.paintChangesAtNextTurn) {
        paintModelChangesAtNextTurn(this, m_model);
    }
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list instead of walking its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Every row has the same height, so the view never measures rows: a long list costs nothing
    // to show or scroll.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    const int rowHeight = fontMetrics().height() + 3;
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView* headings = horizontalHeader();
    headings->setVisible(options.showHeadings);
    headings->setSectionsClickable(false);
    headings->setHighlightSections(false);
    headings->setStretchLastSection(true);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    applyColumnWidths();
    // Changing the column count resets the model, and the widths with it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });

    if (options.reorderable) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropOverwriteMode(false);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
    }

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { takeViewSelection(); });
    // Connected after the model's own subscriptions, so the view has the new rows by then.
    keepWhileAlive(this, m_list.selectionChanged.connect([this](int) { showListSelection(); }));
    showListSelection();
}

void ListBoxView::applyColumnWidths() {
    for (int i = 0; i < static_cast<int>(m_columnWidths.size()); ++i) {
        if (i < m_model->columnCount() - 1) {
            setColumnWidth(i, m_columnWidths[static_cast<std::size_t>(i)]);
        }
    }
}

void ListBoxView::showListSelection() {
    m_showingListSelection = true;
    const int row = m_list.selectedIndex();
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_showingListSelection = false;
}

void ListBoxView::takeViewSelection() {
    // Qt adjusts its selection while rows come and go; the list has already adjusted its own.
    if (m_showingListSelection || m_model->isFollowingList()) {
        return;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    m_list.select(rows.isEmpty() ? -1 : rows.first().row());
}

}  // namespace kvr
