/*
 * Presents the log as table rows by tracking a range of running entry numbers, m_shownFirst and
 * m_shownCount. A change in the log only posts catchUp to the event loop; catchUp compares the
 * range last shown with the log's present one and reports the difference to the views as removals,
 * insertions or a reset. Between the two, the log may be ahead of the rows, so data reads through
 * entryAt, which turns a row into a running number and checks that the log still holds it.
 */
#include "command_log_model.h"

#include <QBrush>
#include <QColor>

#include "app/qt_text.h"

namespace kvr {

namespace {
// Indexed by column number, so the order must match the Column enum.
constexpr const char* kHeadings[] = {"Time (s)", "Direction", "Text", "Round Trip (ms)"};
}  // namespace

CommandLogModel::CommandLogModel(CommandLog& log, QObject* parent)
    : QAbstractTableModel(parent),
      m_log(log),
      m_shownFirst(m_log.firstNumber()),
      m_shownCount(static_cast<int>(m_log.size())) {
    m_observing = m_log.changed.connect([this] {
        // The flag lets any number of changes share one queued call. Qt drops that call if the
        // model is destroyed before it is delivered.
        if (!m_catchUpPosted) {
            m_catchUpPosted = true;
            QMetaObject::invokeMethod(this, &CommandLogModel::catchUp, Qt::QueuedConnection);
        }
    });
}

void CommandLogModel::catchUp() {
    // Cleared before the work, so that a change made by a slot called from here posts a new
    // catch-up instead of being missed.
    m_catchUpPosted = false;
    const std::uint64_t first = m_log.firstNumber();
    const auto count = static_cast<int>(m_log.size());
    // Both ends are one past the last entry. Example: rows show 100 to 149 and the log now holds
    // 120 to 179. Then shownEnd is 150 and end is 180; rows 0 to 19 are removed, leaving 30, and
    // rows 30 to 59 are inserted.
    const std::uint64_t shownEnd = m_shownFirst + static_cast<std::uint64_t>(m_shownCount);
    const std::uint64_t end = first + static_cast<std::uint64_t>(count);
    // Nothing is left to do when a direct call to catchUp came before the posted one.
    if (first == m_shownFirst && end == shownEnd) {
        return;
    }
    // Entries leave only at the front and arrive only at the end; when everything the view shows
    // has gone (a clear, or more new entries than the log holds), start afresh.
    if (first >= shownEnd) {
        beginResetModel();
        m_shownFirst = first;
        m_shownCount = count;
        endResetModel();
        if (count > 0) {
            emit rowsAppended();
        }
        return;
    }
    if (first > m_shownFirst) {
        const auto gone = static_cast<int>(first - m_shownFirst);
        // The range may change only between the begin and end calls: views expect rowCount to give
        // the old count before and the new one after.
        beginRemoveRows({}, 0, gone - 1);
        m_shownFirst = first;
        m_shownCount -= gone;
        endRemoveRows();
    }
    if (end > shownEnd) {
        const auto added = static_cast<int>(end - shownEnd);
        beginInsertRows({}, m_shownCount, m_shownCount + added - 1);
        m_shownCount += added;
        endInsertRows();
        emit rowsAppended();
    }
}

const LogEntry* CommandLogModel::entryAt(int row) const {
    if (row < 0 || row >= m_shownCount) {
        return nullptr;
    }
    const std::uint64_t number = m_shownFirst + static_cast<std::uint64_t>(row);
    // The lower bound is tested first because the subtraction is unsigned and would wrap round for
    // an entry that has already left. The pointer returned leads into the log itself, so use it
    // before the log changes again.
    if (number < m_log.firstNumber() || number - m_log.firstNumber() >= m_log.size()) {
        return nullptr;
    }
    return &m_log.entry(static_cast<std::size_t>(number - m_log.firstNumber()));
}

int CommandLogModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none to report; the same goes for columns.
    return parent.isValid() ? 0 : m_shownCount;
}

int CommandLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommandLogModel::data(const QModelIndex& index, int role) const {
    const LogEntry* entry = entryAt(index.row());
    // A row whose entry has gone stays blank until catchUp removes it.
    if (entry == nullptr) {
        return {};
    }
    const bool failure = entry->kind == LogEntry::Kind::TimedOut ||
                         entry->kind == LogEntry::Kind::PortError ||
                         entry->kind == LogEntry::Kind::NotSent;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            switch (index.column()) {
                case TimeColumn:
                    return toQt(timeText(entry->sinceStart));
                case DirectionColumn:
                    return toQt(directionText(entry->kind));
                case TextColumn:
                    return toQt(shownText(*entry));
                case RoundTripColumn:
                    return toQt(roundTripText(*entry));
                default:
                    return {};
            }
        case Qt::TextAlignmentRole:
            return index.column() == TimeColumn || index.column() == RoundTripColumn
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // Failures stand out on light and dark themes alike; the direction word says it too.
            if (failure && index.column() == DirectionColumn) {
                return QBrush(QColor(0xD0, 0x30, 0x30));
            }
            return {};
        default:
            return {};
    }
}

QVariant CommandLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromLatin1(kHeadings[section]);
}

}  // namespace kvr
