#include "list_box_table_model.h"

#include <QMimeData>

#include "widget_subscriptions.h"

namespace kvr {

namespace {

const QString kRowMimeType = QStringLiteral("application/x-kvr-list-row");

// A cell loaded from a file may be kilobytes long; the view lays out and elides whatever text it is
// given on every repaint, so it gets no more than a column could ever show.
constexpr std::size_t kMaxShownBytes = 256;

QString shownText(const std::string& cell) {
    if (cell.size() <= kMaxShownBytes) {
        return QString::fromStdString(cell);
    }
    std::size_t end = kMaxShownBytes;
    // Cut before a UTF-8 continuation byte, not through a character.
    while (end > 0 && (static_cast<unsigned char>(cell[end]) & 0xC0) == 0x80) {
        --end;
    }
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(end)) + QChar(0x2026);
}

// Sets a flag for the length of a scope.
class FollowScope {
public:
    explicit FollowScope(bool& flag) : m_flag(flag), m_old(flag) {
        // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer): m_flag is a reference
        m_flag = true;
    }
    ~FollowScope() { m_flag = m_old; }
    FollowScope(const FollowScope&) = delete;
    FollowScope& operator=(const FollowScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

ListBoxTableModel::ListBoxTableModel(ListBox& list, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent),
      m_list(list),
      m_columns(std::move(columns)),
      m_rowCount(list.rowCount()),
      m_columnCount(list.columnCount()) {
    keepWhileAlive(this, m_list.reset.connect([this] { followReset(); }));
    keepWhileAlive(this, m_list.rowsInserted.connect([this](int first, int last) {
        const FollowScope scope(m_following);
        beginInsertRows({}, first, last);
        m_rowCount += last - first + 1;
        endInsertRows();
    }));
    keepWhileAlive(this, m_list.rowRemoved.connect([this](int index) {
        const FollowScope scope(m_following);
        beginRemoveRows({}, index, index);
        --m_rowCount;
        endRemoveRows();
    }));
    keepWhileAlive(this, m_list.rowMoved.connect([this](int from, int to) {
        const FollowScope scope(m_following);
        // Qt counts the destination before the move; the list counts where the row ends up.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        endMoveRows();
    }));
    keepWhileAlive(this, m_list.cellChanged.connect([this](int row, int column) {
        const QModelIndex changed = index(row, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }));
}

void ListBoxTableModel::followReset() {
    const FollowScope scope(m_following);
    beginResetModel();
    m_rowCount = m_list.rowCount();
    m_columnCount = m_list.columnCount();
    endResetModel();
}

int ListBoxTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int ListBoxTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant ListBoxTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return shownText(m_list.cell(index.row(), index.column()));
    }
    if (role == Qt::TextAlignmentRole && index.column() < static_cast<int>(m_columns.size())) {
        return QVariant::fromValue(m_columns[static_cast<std::size_t>(index.column())].alignment);
    }
    return {};
}

QVariant ListBoxTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_columns.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const Column& column = m_columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return column.heading;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(column.alignment);
    }
    return {};
}

Qt::ItemFlags ListBoxTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // Rows are dropped between rows, never onto one.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList ListBoxTableModel::mimeTypes() const {
    return {kRowMimeType};
}

QMimeData* ListBoxTableModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setData(kRowMimeType, QByteArray::number(indexes.first().row()));
    return data;
}

int ListBoxTableModel::draggedRow(const QMimeData* data) const {
    if (data == nullptr || !data->hasFormat(kRowMimeType)) {
        return -1;
    }
    bool ok = false;
    const int row = data->data(kRowMimeType).toInt(&ok);
    return ok && row >= 0 && row < m_rowCount ? row : -1;
}

bool ListBoxTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int /*row*/,
                                        int /*column*/, const QModelIndex& /*parent*/) const {
    return action == Qt::MoveAction && draggedRow(data) >= 0;
}

bool ListBoxTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                     int /*column*/, const QModelIndex& parent) {
    const int from = draggedRow(data);
    if (action != Qt::MoveAction || from < 0) {
        return false;
    }
    // A drop onto a row lands before it; a drop below the last row goes to the end.
    int before = row;
    if (before < 0) {
        before = parent.isValid() ? parent.row() : m_rowCount;
    }
    moveRows({}, from, 1, {}, before);
    return true;
}

bool ListBoxTableModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
        sourceRow >= m_rowCount || destinationChild < 0 || destinationChild > m_rowCount) {
        return false;
    }
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (to == sourceRow) {
        return false;
    }
    // The list announces the move, and the model passes it on to the views from there.
    m_list.moveRow(sourceRow, to);
    return true;
}

}  // namespace kvr
