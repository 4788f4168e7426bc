// View > Command Log: a dock listing the command log, with Copy (the selected rows), Clear and
// "Save Log...". It follows the newest entry while the view is scrolled to the end.
#pragma once

#include <functional>

#include <QDockWidget>
#include <QTableView>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace kvr {

class CommandLog;

// The log's table; Edit > Copy and Select All act on it when it has the focus.
class CommandLogView final : public QTableView {
    Q_OBJECT

public:
    explicit CommandLogView(QWidget* parent = nullptr);
    // The selected rows as log lines, in log order; the current row when nothing is selected.
    QString selectedText() const;

public slots:
    void copySelection() const;
};

class CommandLogDock final : public QDockWidget {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Command Log";

    // saveLog: what "Save Log..." does (the controller's handler). The dock's content is built
    // when it is first shown: most sessions never open it.
    CommandLogDock(CommandLog& log, std::function<void()> saveLog, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildContent();
    void followNewRows();

    CommandLog& m_log;
    std::function<void()> m_saveLog;
    CommandLogView* m_view = nullptr;
    bool m_atEnd = true;
};

}  // namespace kvr
