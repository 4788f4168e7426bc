// The history survives a kill: a child running the real controller and autosave records rows
// without pause and is killed with SIGKILL at varying moments; the preferences file is then always
// a whole file holding every row recorded well before the kill, never a torn one.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "app/history_autosave.h"
#include "app/preferences_file.h"

namespace {

QByteArray rowsText(int count) {
    QByteArray text;
    for (int n = 0; n < count; ++n) {
        text += "GrayWindow%," + QByteArray::number(n) + ",,,\n";
    }
    return text;
}

// The last complete count the child printed so far, or -1.
int lastCount(QProcess& child, QByteArray& pending, int last) {
    pending += child.readAllStandardOutput();
    const qsizetype end = pending.lastIndexOf('\n');
    if (end < 0) {
        return last;
    }
    const qsizetype start = pending.lastIndexOf('\n', end - 1) + 1;
    const int count = pending.mid(start, end - start).toInt();
    pending.remove(0, end + 1);
    return count;
}

}  // namespace

class TestHistoryCrash : public QObject {
    Q_OBJECT

private slots:
    void killAtAnyMoment_leavesWholeFileWithEarlierRows();
};

void TestHistoryCrash::killAtAnyMoment_leavesWholeFileWithEarlierRows() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = QDir(folder.path()).filePath(kvr::PreferencesFile::kFileName);
    // Well past the autosave delay, so a row recorded this long before the kill must be on disk
    // even on a loaded machine.
    constexpr int kSettleMs = static_cast<int>(kvr::HistoryAutosave::kDelay.count()) + 1000;
    int rowsOnDisk = 0;

    for (int round = 0; round < 4; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(KVR_HISTORY_CHILD_PATH), {folder.path()});
        QVERIFY(child.waitForStarted());
        QByteArray pending;
        int recorded = -1;
        QElapsedTimer waited;
        waited.start();
        while (recorded < 0 && waited.elapsed() < 30'000) {
            child.waitForReadyRead(1000);
            recorded = lastCount(child, pending, recorded);
        }
        QVERIFY2(recorded > rowsOnDisk, "the child recorded nothing");

        // Rows recorded by now must survive; what comes later may or may not.
        const int mustSurvive = recorded;
        QTest::qWait(kSettleMs + QRandomGenerator::global()->bounded(500));
        child.kill();
        QVERIFY(child.waitForFinished(10'000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QFile saved(file);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.errorString()));
        const QByteArray content = saved.readAll();
        const int rows = static_cast<int>(content.count('\n'));
        // A torn file would end inside a row or differ from the rows recorded, in order.
        QCOMPARE(content, rowsText(rows));
        QVERIFY2(rows >= mustSurvive, qPrintable(QString("round %1: %2 rows on disk, %3 recorded "
                                                         "%4 ms before the kill")
                                                     .arg(round)
                                                     .arg(rows)
                                                     .arg(mustSurvive)
                                                     .arg(kSettleMs)));
        rowsOnDisk = rows;
    }
    QCOMPARE(QDir(folder.path()).entryList({"*.unreadable*"}, QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(TestHistoryCrash)
#include "tst_history_crash.moc"
