/*
 * Lists a command log in a dock and lets the user copy, clear or save it. setVisible builds the
 * content before the first showing, so m_view is null until then and the code that can run earlier
 * tests it. From then on the model's rowsAppended signal leads to followNewRows, which scrolls to
 * the newest entry while m_atEnd holds. The scroll bar keeps m_atEnd current, and showEvent does
 * the scrolling that was skipped while the dock was hidden.
 */
#include "command_log_dock.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "command_log_model.h"
#include "link/command_log.h"

namespace kvr {

CommandLogView::CommandLogView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    // Every row is one line high: the view need not measure 100,000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is set once, in pixels, from the font at construction: a font 15 pixels high
    // gives rows of 19.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

QString CommandLogView::selectedText() const {
    auto* logModel = qobject_cast<CommandLogModel*>(model());
    if (logModel == nullptr) {
        return {};
    }
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // With no row selected the current row stands in, so a copy still has something to take after
    // mere keyboard movement.
    if (rows.empty() && currentIndex().isValid()) {
        rows.push_back(currentIndex().row());
    }
    // The selection model lists rows in the order of its selection ranges, not of the log. Rows
    // picked as 7 and then 3 must come out as 3, 7.
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const int row : rows) {
        // A row can outlast its entry until the model catches up with the log. Such a row yields
        // null and is left out of the text.
        if (const LogEntry* entry = logModel->entryAt(row)) {
            text += logLine(*entry);
            text += '\n';
        }
    }
    return toQt(text);
}

void CommandLogView::copySelection() const {
    const QString text = selectedText();
    // An empty result leaves whatever the clipboard already holds in place.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

CommandLogDock::CommandLogDock(CommandLog& log, std::function<void()> saveLog, QWidget* parent)
    : QDockWidget(QString::fromLatin1(kTitle), parent), m_log(log), m_saveLog(std::move(saveLog)) {
    // QMainWindow finds a dock by its object name when it restores a saved layout, so a changed
    // name loses the saved position.
    setObjectName(QStringLiteral("CommandLogDock"));
    toggleViewAction()->setObjectName(QStringLiteral("ViewCommandLog"));
    toggleViewAction()->setText(QString::fromLatin1(kTitle));
}

void CommandLogDock::setVisible(bool visible) {
    // Built before its first showing, however it is shown (the View menu, a restored layout), so
    // that the dock is laid out with its content; the model reads the log as it is then.
    if (visible && m_view == nullptr) {
        buildContent();
    }
    QDockWidget::setVisible(visible);
}

// Runs once, guarded by the null test of m_view in setVisible; a second run would add a second
// model and connect its signals again.
void CommandLogDock::buildContent() {
    auto* model = new CommandLogModel(m_log, this);
    m_view = new CommandLogView(this);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 4, 6, 6);

    m_view->setObjectName(QStringLiteral("CommandLogView"));
    m_view->setAccessibleName(QString::fromLatin1(kTitle));
    // The model has to be set before the column calls below, because the header has no sections to
    // size until it knows the columns.
    m_view->setModel(model);
    m_view->setColumnWidth(CommandLogModel::TimeColumn, 80);
    m_view->setColumnWidth(CommandLogModel::DirectionColumn, 80);
    m_view->setColumnWidth(CommandLogModel::RoundTripColumn, 110);
    m_view->horizontalHeader()->setSectionResizeMode(CommandLogModel::TextColumn,
                                                     QHeaderView::Stretch);
    m_view->setMinimumHeight(160);
    column->addWidget(m_view, 1);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Copy"), content);
    copy->setObjectName(QStringLiteral("CommandLogCopy"));
    auto* clear = new QPushButton(QStringLiteral("Clear"), content);
    clear->setObjectName(QStringLiteral("CommandLogClear"));
    auto* save = new QPushButton(QStringLiteral("Save Log..."), content);
    save->setObjectName(QStringLiteral("CommandLogSave"));
    buttons->addWidget(copy);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(save);
    column->addLayout(buttons);
    setWidget(content);

    connect(copy, &QPushButton::clicked, m_view, &CommandLogView::copySelection);
    connect(clear, &QPushButton::clicked, this, [this] { m_log.clear(); });
    connect(save, &QPushButton::clicked, this, [this] { m_saveLog(); });

    // Follow the newest entry, unless the user has scrolled back to read.
    QScrollBar* bar = m_view->verticalScrollBar();
    // Only a change of value updates m_atEnd. New rows raise the maximum and leave the value
    // alone: at 40 of 40, growth to 41 keeps m_atEnd true, which is how followNewRows still knows
    // to scroll.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { m_atEnd = value >= bar->maximum(); });
    connect(model, &CommandLogModel::rowsAppended, this, &CommandLogDock::followNewRows);
}

void CommandLogDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Entries kept coming while the dock was hidden.
    if (m_atEnd && m_view != nullptr) {
        m_view->scrollToBottom();
    }
}

void CommandLogDock::followNewRows() {
    // A hidden dock is skipped here and brought to the end by showEvent. m_view needs no test,
    // since the signal is connected only after the view exists.
    if (m_atEnd && isVisible()) {
        m_view->scrollToBottom();
    }
}

}  // namespace kvr
