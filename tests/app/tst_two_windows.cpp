// Two windows on one preferences folder, each a real process (one unit each, one user): the first
// keeps the history list in the preferences file, the second is told so and keeps its own list for
// its run, and no row of either is lost; a lock left by a killed window does not hold up the next.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/preferences_file.h"
#include "app/preferences_lock.h"

namespace {

constexpr int kAnswerMs = 30'000;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// One window in its own process (tests/app/history_window_child.cpp).
class Window {
public:
    Window() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The answer to start-up: "ready" and the rows restored, or empty when the child failed.
    QString open(const QString& folder) {
        m_process.start(QStringLiteral(KVR_WINDOW_CHILD_PATH), {folder});
        return m_process.waitForStarted() ? nextAnswer() : QString();
    }
    QString command(const QString& line) {
        m_process.write((line + "\n").toUtf8());
        return nextAnswer();
    }
    // The answer to "close", once the process has ended by itself (the lock goes with it);
    // closeSaving answers the question at close by saving the list to the path.
    QString close() { return closeWith(QStringLiteral("close")); }
    QString closeSaving(const QString& path) { return closeWith("close-saving " + path); }
    QString closeWith(const QString& line) {
        const QString answer = command(line);
        const bool ended = m_process.waitForFinished(kAnswerMs) &&
                           m_process.exitStatus() == QProcess::NormalExit &&
                           m_process.exitCode() == 0;
        return ended ? answer : QStringLiteral("did not end");
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 processId() const { return m_process.processId(); }
    // The messages about the history list, with their line breaks; others (demo mode) left out.
    QStringList historyMessages() const {
        return m_messages.filter(QStringLiteral("history list"));
    }

private:
    QString nextAnswer() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kAnswerMs) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(1000)) {
                continue;
            }
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                if (!line.startsWith(QLatin1String("message "))) {
                    return line;
                }
                m_messages << line.mid(8).replace(QLatin1Char('|'), QLatin1Char('\n'));
            }
        }
        return {};
    }

    QProcess m_process;
    QStringList m_messages;
};

}  // namespace

class TestTwoWindows : public QObject {
    Q_OBJECT

private slots:
    void secondWindow_toldOnceKeepsOwnListAndNoRowIsLost();
    void killedWindow_lockLeftBehindDoesNotHoldUpNextStart();
};

void TestTwoWindows::secondWindow_toldOnceKeepsOwnListAndNoRowIsLost() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString preferences = folder.filePath(kvr::PreferencesFile::kFileName);
    const QString lock = preferences + kvr::PreferencesLock::kSuffix;
    const QString secondsHistory = folder.filePath(QStringLiteral("second window.txt"));
    QVERIFY(writeFile(preferences, "ColorBars75,,,,\n"));

    Window first;
    QCOMPARE(first.open(folder.path()), QStringLiteral("ready 1"));
    QCOMPARE(first.historyMessages(), QStringList{});
    QVERIFY(QFileInfo::exists(lock));

    Window second;
    QCOMPARE(second.open(folder.path()), QStringLiteral("ready 0"));
    QCOMPARE(second.historyMessages().size(), 1);
    const QString told = second.historyMessages().constFirst();
    QVERIFY2(told.startsWith(QStringLiteral("Another KVR-4100 Desktop window (process %1) is "
                                            "running and keeps the history list in the "
                                            "preferences file\n%2.\n")
                                 .arg(first.processId())
                                 .arg(preferences)),
             qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("File > Save (History)")), qPrintable(told));

    // The second window records a row, keeps it in a history file of its own, records another
    // and is closed: asked at close, the user saves the whole list. The preferences file still
    // holds the first window's list, not the second's.
    QCOMPARE(second.command(QStringLiteral("record GrayWindow% 50")), QStringLiteral("ok 1"));
    QCOMPARE(second.command("save " + secondsHistory), QStringLiteral("ok 1"));
    QCOMPARE(second.command(QStringLiteral("record GrayField% 25")), QStringLiteral("ok 2"));
    const QString savedAtClose = folder.filePath(QStringLiteral("second window at close.txt"));
    QCOMPARE(second.closeSaving(savedAtClose), QStringLiteral("closed"));
    QCOMPARE(second.historyMessages().size(), 1);
    QCOMPARE(readFile(preferences), QByteArray("ColorBars75,,,,\n"));
    QVERIFY(QFileInfo::exists(lock));

    QCOMPARE(first.command(QStringLiteral("record Pluge")), QStringLiteral("ok 2"));
    QCOMPARE(first.close(), QStringLiteral("closed"));

    QCOMPARE(readFile(preferences), QByteArray("ColorBars75,,,,\nPluge,,,,\n"));
    QCOMPARE(readFile(secondsHistory), QByteArray("GrayWindow%,50,,,\n"));
    QCOMPARE(readFile(savedAtClose), QByteArray("GrayWindow%,50,,,\nGrayField%,25,,,\n"));
    QVERIFY(!QFileInfo::exists(lock));

    // With the first window gone, the next window keeps the file again.
    Window third;
    QCOMPARE(third.open(folder.path()), QStringLiteral("ready 2"));
    QCOMPARE(third.historyMessages(), QStringList{});
}

void TestTwoWindows::killedWindow_lockLeftBehindDoesNotHoldUpNextStart() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString preferences = folder.filePath(kvr::PreferencesFile::kFileName);
    const QString lock = preferences + kvr::PreferencesLock::kSuffix;

    Window killed;
    QCOMPARE(killed.open(folder.path()), QStringLiteral("ready 0"));
    QCOMPARE(killed.command(QStringLiteral("record GrayWindow% 50")), QStringLiteral("ok 1"));
    // The autosave writes the row within half a second; the rest is margin for a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(preferences), QByteArray("GrayWindow%,50,,,\n"), 10'000);
    killed.kill();
    QVERIFY2(QFileInfo::exists(lock), "a killed window leaves its lock behind");

    Window next;
    QCOMPARE(next.open(folder.path()), QStringLiteral("ready 1"));
    QCOMPARE(next.historyMessages(), QStringList{});
    QCOMPARE(next.command(QStringLiteral("record Pluge")), QStringLiteral("ok 2"));
    QCOMPARE(next.close(), QStringLiteral("closed"));

    QCOMPARE(readFile(preferences), QByteArray("GrayWindow%,50,,,\nPluge,,,,\n"));
    QVERIFY(!QFileInfo::exists(lock));
}

QTEST_GUILESS_MAIN(TestTwoWindows)
#include "tst_two_windows.moc"
