// Writing the history list while the program runs: each kind of change arms one write, a burst of
// changes (10,000 rows) costs one write after the handler returns, and a selection writes nothing.
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/history_autosave.h"
#include "app/preferences_file.h"
#include "panel/list_box.h"
#include "support/fake_dialogs.h"
#include "support/fake_timer.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Members are built from top to bottom and destroyed in reverse. The folder has to exist before
// its path goes to the preferences, and the autosave, built from the list, the preferences and the
// timer, comes last so that it is gone before they are.
struct Rig {
    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeTimer timer;
    ListBox list{5};
    PreferencesFile preferences{dialogs, folder.path().toStdString()};
    HistoryAutosave autosave{list, preferences, timer};

    // An absent file gives a text of its own, because an empty list is saved as a file of no bytes
    // and the two cases must not compare equal.
    QByteArray onDisk() const {
        QFile file(QString::fromStdString(preferences.path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
};

using Change = std::function<void(ListBox&)>;

}  // namespace

// QTest keeps table cells in a QVariant, which needs the type registered before addColumn and
// QFETCH use it.
Q_DECLARE_METATYPE(Change)

class TestHistoryAutosave : public QObject {
    Q_OBJECT

private slots:
    void change_isWrittenOnceWhenTimerFires_data();
    void change_isWrittenOnceWhenTimerFires();
    void selection_writesNothing();
    void tenThousandRows_oneWriteAfterTheBurst();
    void discardPending_dropsTheWrite();
    void saveNow_writesAtOnceAndDisarms();
    void saveNow_writesOnlyWhatTheFileLacks();
    void failingSaves_reportedOnceUntilOneSucceeds();
};

// Each change is applied to a list of the rows A and B. The second column is the complete file
// afterwards, not just the line that changed.
void TestHistoryAutosave::change_isWrittenOnceWhenTimerFires_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArray>("written");

    // One cell is given, yet the list has five columns, so the line ends in four commas for the
    // empty ones.
    QTest::newRow("row recorded") << Change([](ListBox& l) { l.appendRow({"Overscan"}); })
                                  << QByteArray("A,,,,\nB,,,,\nOverscan,,,,\n");
    QTest::newRow("row moved") << Change([](ListBox& l) { l.moveRow(1, 0); })
                               << QByteArray("B,,,,\nA,,,,\n");
    QTest::newRow("Delete Line") << Change([](ListBox& l) { l.removeRow(0); })
                                 << QByteArray("B,,,,\n");
    // No bytes are expected, but a file is: onDisk() would answer "(no file)" if the write were
    // skipped.
    QTest::newRow("Delete All") << Change([](ListBox& l) { l.removeAllRows(); }) << QByteArray();
    QTest::newRow("cell edited") << Change([](ListBox& l) { l.setCell(0, 1, "50"); })
                                 << QByteArray("A,50,,,\nB,,,,\n");
}

void TestHistoryAutosave::change_isWrittenOnceWhenTimerFires() {
    QFETCH(Change, change);
    QFETCH(QByteArray, written);

    Rig rig;
    // Filling the list is itself a change and arms the timer. Firing it here gets that write out
    // of the way, so what follows counts only the change under test.
    rig.list.appendRows({{"A"}, {"B"}});
    QVERIFY(rig.timer.fire());
    const int startsBefore = rig.timer.starts;

    change(rig.list);
    QCOMPARE(rig.timer.starts, startsBefore + 1);
    // The delay bounds how much a crash can cost: at most one second of changes.
    QVERIFY(rig.timer.delay <= std::chrono::milliseconds(1000));
    QVERIFY(rig.timer.fire());
    QCOMPARE(rig.onDisk(), written);
    // Saving must not arm the next write, or an idle program would write without end.
    QVERIFY(!rig.timer.isActive());
    QCOMPARE(rig.dialogs.messages, std::vector<std::string>{});
}

void TestHistoryAutosave::selection_writesNothing() {
    Rig rig;
    rig.list.appendRows({{"A"}, {"B"}});
    // Without this the timer would still be armed by the two rows, and the check below would fail
    // whatever select() does.
    QVERIFY(rig.timer.fire());
    rig.list.select(1);
    QVERIFY(!rig.timer.isActive());
}

void TestHistoryAutosave::tenThousandRows_oneWriteAfterTheBurst() {
    Rig rig;
    QByteArray expected;
    for (int n = 0; n < 10'000; ++n) {
        rig.list.appendRow({"GrayWindow%", std::to_string(n)});
        expected += "GrayWindow%," + QByteArray::number(n) + ",,,\n";
    }
    // Nothing touched the disk while the rows came in.
    QCOMPARE(rig.onDisk(), QByteArray("(no file)"));
    // The first row arms the timer and the other 9,999 find it armed. Starting it again for each
    // row would count 10,000 here.
    QCOMPARE(rig.timer.starts, 1);
    QVERIFY(rig.timer.fire());
    QCOMPARE(rig.onDisk(), expected);
}

void TestHistoryAutosave::discardPending_dropsTheWrite() {
    Rig rig;
    rig.list.appendRow({"A"});
    rig.autosave.discardPending();
    // fire() returns false when the timer is not armed, so the pending write is really gone and
    // not merely late.
    QVERIFY(!rig.timer.fire());
    QCOMPARE(rig.onDisk(), QByteArray("(no file)"));
}

void TestHistoryAutosave::saveNow_writesAtOnceAndDisarms() {
    Rig rig;
    rig.list.appendRow({"A"});
    rig.autosave.saveNow();
    QCOMPARE(rig.onDisk(), QByteArray("A,,,,\n"));
    QVERIFY(!rig.timer.isActive());
}

void TestHistoryAutosave::saveNow_writesOnlyWhatTheFileLacks() {
    Rig rig;
    const QString path = QString::fromStdString(rig.preferences.path());
    // Changes the file without the autosave knowing. If saveNow() wrote after that, the bytes
    // "untouched" would be replaced by the list.
    const auto replaceFile = [&](const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) >= 0;
    };
    // Read at start, or written since the last change: the closing leaves the file as it is.
    QVERIFY(replaceFile("A,,,,\n"));
    rig.preferences.OpenPrefFile(rig.list);
    // Reading the file fills the list, which is no change worth writing back. After this call the
    // list counts as saved.
    rig.autosave.discardPending();
    QVERIFY(replaceFile("untouched"));
    rig.autosave.saveNow();
    QCOMPARE(rig.onDisk(), QByteArray("untouched"));
    rig.list.appendRow({"B"});
    QVERIFY(rig.timer.fire());
    QVERIFY(replaceFile("untouched"));
    rig.autosave.saveNow();
    QCOMPARE(rig.onDisk(), QByteArray("untouched"));

    // A change whose write failed is written at the closing.
    QVERIFY(QFile::remove(path));
    // A folder under the file's own name makes the save fail. The file has to be removed first,
    // since mkpath cannot create a folder where a regular file stands.
    QVERIFY(QDir().mkpath(path + "/in-the-way"));
    rig.list.appendRow({"C"});
    // True only says that the timer was armed; the write behind it fails.
    QVERIFY(rig.timer.fire());
    QVERIFY(QDir(path).removeRecursively());
    rig.autosave.saveNow();
    QCOMPARE(rig.onDisk(), QByteArray("A,,,,\nB,,,,\nC,,,,\n"));
}

void TestHistoryAutosave::failingSaves_reportedOnceUntilOneSucceeds() {
    Rig rig;
    // A file where the preferences file should be: nothing can be saved there.
    const QString path = QString::fromStdString(rig.preferences.path());
    QVERIFY(QDir().mkpath(path + "/in-the-way"));
    // Each round arms and fires again, so three saves fail in a row, with one message between
    // them.
    for (int n = 0; n < 3; ++n) {
        rig.list.appendRow({"A"});
        QVERIFY(rig.timer.fire());
    }
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});

    QVERIFY(QDir(path).removeRecursively());
    rig.list.appendRow({"B"});
    QVERIFY(rig.timer.fire());
    // The rows of the three failed saves are here too, because a save writes the complete list and
    // not only the newest row.
    QCOMPARE(rig.onDisk(), QByteArray("A,,,,\nA,,,,\nA,,,,\nB,,,,\n"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path + "/in-the-way"));
    rig.list.appendRow({"C"});
    QVERIFY(rig.timer.fire());
    // The successful save in between ended the first series of failures, so this failure is
    // reported anew: one message for each series makes two.
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{2});
}

QTEST_GUILESS_MAIN(TestHistoryAutosave)
#include "tst_history_autosave.moc"
