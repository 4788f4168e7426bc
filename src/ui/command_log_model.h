// The command log as a Qt table model. The log changes inside a send's wait, when the window cannot
// draw anyway; the model catches up once per turn of the event loop, so a burst of commands costs
// the view one insertion and a full log one removal at the front, never a reset per entry.
#pragma once

#include <cstdint>

#include <QAbstractTableModel>

#include "link/command_log.h"
#include "panel/notifier.h"

namespace kvr {

class CommandLogModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TimeColumn, DirectionColumn, TextColumn, RoundTripColumn, ColumnCount };

    explicit CommandLogModel(CommandLog& log, QObject* parent = nullptr);

    CommandLog& log() const { return m_log; }
    // Brings the rows in line with the log now (the event loop does it otherwise).
    void catchUp();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The entry a row of the view shows, or null when it has left the log since.
    const LogEntry* entryAt(int row) const;

signals:
    // Rows were added at the end.
    void rowsAppended();

private:
    CommandLog& m_log;
    // What the view was last told: the running number of its first row and its row count.
    std::uint64_t m_shownFirst = 0;
    int m_shownCount = 0;
    bool m_catchUpPosted = false;
    Subscription m_observing;
};

}  // namespace kvr
