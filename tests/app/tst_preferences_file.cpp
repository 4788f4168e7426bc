// The preferences file: the history list saved at close and restored at start, in the history-file
// line format; failed saves keep the previous file, unreadable files are set aside, never lost.
#include <csignal>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "app/preferences_file.h"
#include "app/preferences_lock.h"
#include "history/history_file.h"
#include "history/history_line_format.h"
#include "panel/list_box.h"
#include "support/fake_dialogs.h"
#include "support/qt_text.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Spelled out rather than taken from PreferencesFile::kFileName, so a changed name there fails
// these tests: a file kept under the old name would no longer be found at start.
const QString kPrefName = "KVR-4100 Desktop.pref";

// Joins a row's cells with "|" up to columnCount(), so cells that were never given show up as
// empty: {"ColorBars75"} in a five-column list reads "ColorBars75||||".
QList<QByteArray> rowsOf(const ListBox& list) {
    QList<QByteArray> rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        QByteArray joined;
        for (int k = 0; k < list.columnCount(); ++k) {
            joined += (k > 0 ? "|" : "") + bytesOf(list.cell(i, k));
        }
        rows << joined;
    }
    return rows;
}

// The file closes when the function returns, so the content is flushed before the code under test
// opens it.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
// array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A row the file must replace, selected so that a leftover selection shows.
void addStaleRow(ListBox& list) {
    list.appendRow({"StaleRow", "1"});
    list.select(0);
}

}  // namespace

// The tests share no members: each makes its own temporary folder, so they can run alone or in any
// order. FakeDialogs collects the messages that would be shown, and their count is checked so that
// an unexpected message fails a test as a missing one does. A slot ending in _data supplies the
// rows for the slot it is named after.
class TestPreferencesFile : public QObject {
    Q_OBJECT

private slots:
    void saveThenOpen_restoresRowsCellForCell();
    void openFileContent_replacesList_data();
    void openFileContent_replacesList();
    void historyFileCopiedIn_readAsStartupList();
    void saveEmptyList_replacesOldFileWithEmptyOne();
    void openMissingFile_leavesListWithoutMessage();
    void emptyFolder_usesStandardFolderAndCreatesIt();
    void saveUnderRegularFile_showsOneMessageAndWritesNothing();
    void saveOnFullDisk_keepsPreviousFile();
    void openUnreadableFile_setsItAsideAndSavesBesideIt_data();
    void openUnreadableFile_setsItAsideAndSavesBesideIt();
    void claimStartedEarly_holdsTheLockAgainstALaterWindow();
    void releaseFile_letsTheLockGoAndWritesNothingMore();
    void lockTakenAgainAfterItsRelease_triesAfresh_data();
    void lockTakenAgainAfterItsRelease_triesAfresh();
};

// Saves through one PreferencesFile and reads through another, so the rows can only have travelled
// through the file. Neither claims the file first: saving and opening work without a claim.
void TestPreferencesFile::saveThenOpen_restoresRowsCellForCell() {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    ListBox list(5);
    list.appendRow({"ColorBars75"});
    list.appendRow({"GrayWindow%", "50", "", "", ""});
    // The empty second cell must keep its place; if it were dropped, 235 would move from the third
    // cell to the second.
    list.appendRow({"ColorWindow8b", "", "235", "16", "16"});

    PreferencesFile(dialogs, dir.path().toStdString()).SavePrefFile(list);

    // The short first row is written with its four commas like the others, so a line has five
    // fields however many cells were given.
    QCOMPARE(readFile(dir.filePath(kPrefName)),
             QByteArray("ColorBars75,,,,\nGrayWindow%,50,,,\nColorWindow8b,,235,16,16\n"));
    ListBox restored(5);
    addStaleRow(restored);
    PreferencesFile(dialogs, dir.path().toStdString()).OpenPrefFile(restored);
    QCOMPARE(rowsOf(restored), rowsOf(list));
    QCOMPARE(restored.selectedIndex(), -1);
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
}

void TestPreferencesFile::openFileContent_replacesList_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("rows");

    // An empty file is a valid empty list and clears the rows, whereas a missing file leaves them
    // alone.
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("six fields keep five")
        << QByteArray("GrayWindow%,40,1,2,3,extra\n") << QList<QByteArray>{"GrayWindow%|40|1|2|3"};
    // A blank line becomes a row of five empty cells instead of being skipped, and the last line
    // counts without a line break.
    QTest::newRow("hand-written short line and blank line")
        << QByteArray("GrayWindow%,40\n\nColorBars75")
        << QList<QByteArray>{"GrayWindow%|40|||", "||||", "ColorBars75||||"};
    QTest::newRow("CRLF history file")
        << QByteArray("GSWindow50,,,,\r\nColorField10b,,940,64,64\r\n")
        << QList<QByteArray>{"GSWindow50||||", "ColorField10b||940|64|64"};
    // The lengths are passed because the data starts with a NUL, where a plain C string would end.
    // The 14 bytes make three lines; in the second, the CR before the line feed is dropped and the
    // rest kept byte for byte.
    QTest::newRow("NUL and high bytes are just text")
        << QByteArray("\x00\x01,\xff\xfe\n\x89PNG\r\n\x1a\n", 14)
        << QList<QByteArray>{QByteArray("\x00\x01|\xff\xfe|||", 8), "\x89PNG||||", "\x1a||||"};
}

void TestPreferencesFile::openFileContent_replacesList() {
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, rows);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(kPrefName), content));
    FakeDialogs dialogs;
    ListBox list(5);
    addStaleRow(list);

    PreferencesFile(dialogs, dir.path().toStdString()).OpenPrefFile(list);

    QCOMPARE(rowsOf(list), rows);
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
}

// Text from formatHistoryText, copied under the preferences name, must load unchanged: the two
// files share one format, so a user's history file can serve as the startup list.
void TestPreferencesFile::historyFileCopiedIn_readAsStartupList() {
    QTemporaryDir dir;
    ListBox saved(5);
    saved.appendRow({"Pluge"});
    saved.appendRow({"Checkerboard10b", "512"});
    saved.appendRow({"ColorField%", "", "75", "0", "75"});
    QVERIFY(writeFile(dir.filePath("History.txt"), bytesOf(formatHistoryText(saved))));
    QVERIFY(QFile::copy(dir.filePath("History.txt"), dir.filePath(kPrefName)));
    FakeDialogs dialogs;
    ListBox list(5);

    PreferencesFile(dialogs, dir.path().toStdString()).OpenPrefFile(list);

    QCOMPARE(rowsOf(list), rowsOf(saved));
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
}

// If saving an empty list were skipped, the rows of the old file would come back at the next
// start.
void TestPreferencesFile::saveEmptyList_replacesOldFileWithEmptyOne() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(kPrefName), "ColorBars75,,,,\n"));
    FakeDialogs dialogs;
    ListBox list(5);

    PreferencesFile(dialogs, dir.path().toStdString()).SavePrefFile(list);

    QVERIFY(QFileInfo::exists(dir.filePath(kPrefName)));
    QCOMPARE(readFile(dir.filePath(kPrefName)), QByteArray());
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
}

void TestPreferencesFile::openMissingFile_leavesListWithoutMessage() {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    ListBox list(5);
    addStaleRow(list);

    PreferencesFile(dialogs, dir.path().toStdString()).OpenPrefFile(list);

    QCOMPARE(rowsOf(list), QList<QByteArray>{"StaleRow|1|||"});
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
    // Opening must not create anything in the folder either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

void TestPreferencesFile::emptyFolder_usesStandardFolderAndCreatesIt() {
    QTemporaryDir dir;
    // Only named here, not created: the save has to make the folder.
    const QString config = dir.filePath("config");
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Set before the object is built and put back after the save, so the folder comes from here
    // whichever of the two steps looks it up.
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    FakeDialogs dialogs;
    PreferencesFile preferences(dialogs);
    ListBox list(5);
    list.appendRow({"GSWindow50"});

    preferences.SavePrefFile(list);
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave the
    // later tests with a folder that is gone.
    qputenv("XDG_CONFIG_HOME", previous);

    // Directly in the folder, no sub-folder of our own.
    QCOMPARE(QString::fromStdString(preferences.path()), config + "/" + kPrefName);
    QCOMPARE(readFile(config + "/" + kPrefName), QByteArray("GSWindow50,,,,\n"));
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
}

void TestPreferencesFile::saveUnderRegularFile_showsOneMessageAndWritesNothing() {
    QTemporaryDir dir;
    const QString plainFile = dir.filePath("plain");
    QVERIFY(writeFile(plainFile, "not a folder"));
    // A path that runs through a regular file cannot be created by any user, root included, which
    // would not hold for a folder with its write permission removed.
    const QString folder = plainFile + "/prefs";
    FakeDialogs dialogs;
    ListBox list(5);
    list.appendRow({"ColorBars75"});

    PreferencesFile(dialogs, folder.toStdString()).SavePrefFile(list);

    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QVERIFY2(QString::fromStdString(dialogs.messages[0]).contains(folder + "/" + kPrefName),
             dialogs.messages[0].c_str());
    QCOMPARE(readFile(plainFile), QByteArray("not a folder"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"plain"});
}

// The first save writes one row of 16 bytes, which fits under the 64-byte limit set later; the
// second has 101 rows and about 1,800 bytes, so it must fail partway and leave those 16 bytes as
// they were.
void TestPreferencesFile::saveOnFullDisk_keepsPreviousFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    FakeDialogs dialogs;
    PreferencesFile preferences(dialogs, dir.path().toStdString());
    ListBox list(5);
    list.appendRow({"ColorBars75"});
    preferences.SavePrefFile(list);
    const QByteArray previous = readFile(dir.filePath(kPrefName));
    for (int i = 0; i < 100; ++i) {
        list.appendRow({"GrayWindow%", std::to_string(i)});
    }

    // A file-size limit fails the write the way a full disk does, for root as well.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    rlimit tight = saved;
    tight.rlim_cur = 64;
    // By default this signal ends the process; ignored, it lets the write fail with an error the
    // save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    preferences.SavePrefFile(list);
    // Lifted before the checks, since the limit holds for the whole process and would hit later
    // tests and a log written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QVERIFY2(QString::fromStdString(dialogs.messages[0]).contains(dir.filePath(kPrefName)),
             dialogs.messages[0].c_str());
    QCOMPARE(readFile(dir.filePath(kPrefName)), previous);
    // No half-written temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{kPrefName});
#else
    QSKIP("needs a POSIX file-size limit");
#endif
}

// Each kind breaks one rule only, so a row fails if its own check is lost. The 60 MB line stays
// below 64 MiB and is one of two lines; the million line breaks come to about 1 MB.
void TestPreferencesFile::openUnreadableFile_setsItAsideAndSavesBesideIt_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("backupName");

    QTest::newRow("larger than 64 MiB") << "huge" << kPrefName + ".unreadable";
    QTest::newRow("more than a million lines") << "lines" << kPrefName + ".unreadable";
    QTest::newRow("one line of 60 MB") << "long line" << kPrefName + ".unreadable";
    QTest::newRow("a folder") << "folder" << kPrefName + ".unreadable";
    // The plain backup name is already taken here, so the next free one is expected, with "-1"
    // added.
    QTest::newRow("an earlier backup is kept") << "backup" << kPrefName + ".unreadable-1";
}

void TestPreferencesFile::openUnreadableFile_setsItAsideAndSavesBesideIt() {
    QFETCH(QString, kind);
    QFETCH(QString, backupName);

    QTemporaryDir dir;
    const QString prefPath = dir.filePath(kPrefName);
    const QString earlierBackup = dir.filePath(kPrefName + ".unreadable");
    qint64 originalSize = 0;
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(kPrefName));
        QVERIFY(writeFile(prefPath + "/inside", "kept"));
    } else if (kind == "lines") {
        QVERIFY(writeFile(prefPath, QByteArray(1'000'001, '\n')));
        originalSize = 1'000'001;
    } else if (kind == "long line") {
        const QByteArray content = "ColorBars75,,,,\n" + QByteArray(60'000'000, 'x') + "\r\n";
        QVERIFY(writeFile(prefPath, content));
        originalSize = content.size();
    } else {
        // Sparse, so the test writes almost nothing.
        QFile file(prefPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused. Both "huge" and
        // "backup" come through this branch.
        originalSize = kMaxHistoryFileBytes + 1;
        QVERIFY(file.resize(originalSize));
    }
    if (kind == "backup") {
        QVERIFY(writeFile(earlierBackup, "earlier backup"));
    }
    FakeDialogs dialogs;
    PreferencesFile preferences(dialogs, dir.path().toStdString());
    ListBox list(5);

    preferences.OpenPrefFile(list);

    // Nothing is loaded in part: the "long line" file starts with a valid ColorBars75 row, and
    // that is not kept either.
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    const QString message = QString::fromStdString(dialogs.messages[0]);
    QVERIFY2(message.contains(prefPath), qPrintable(message));
    QVERIFY2(message.contains(dir.filePath(backupName)), qPrintable(message));
    if (kind == "long line") {
        QVERIFY2(message.contains("its line 2 is longer than 4096 bytes"), qPrintable(message));
    }
    // Moved away, not copied, so the save below starts a new file and cannot overwrite the old
    // content.
    QVERIFY(!QFileInfo::exists(prefPath));

    list.appendRow({"ColorBars75"});
    preferences.SavePrefFile(list);

    // Still the one message from opening: the save after it succeeds silently.
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(readFile(prefPath), QByteArray("ColorBars75,,,,\n"));
    const QFileInfo backup(dir.filePath(backupName));
    if (kind == "folder") {
        QCOMPARE(readFile(backup.filePath() + "/inside"), QByteArray("kept"));
    } else {
        // The size stands in for the content, which avoids reading the large files back.
        QCOMPARE(backup.size(), originalSize);
    }
    if (kind == "backup") {
        QCOMPARE(readFile(earlierBackup), QByteArray("earlier backup"));
    }
}

// startClaim begins the claim and claimFile settles it; only then does keepsHistory tell who has
// the file. Both objects live in this one process, so the lock must tell holders apart by object,
// and the process id in the message is the test's own.
void TestPreferencesFile::claimStartedEarly_holdsTheLockAgainstALaterWindow() {
    QTemporaryDir dir;
    const QString lock = dir.filePath(kPrefName) + ".lock";
    FakeDialogs firstDialogs;
    PreferencesFile first(firstDialogs, dir.path().toStdString());
    first.startClaim();
    first.claimFile();
    QVERIFY(first.keepsHistory());
    QVERIFY(QFileInfo::exists(lock));

    // A second window in the same way finds the lock held, as it would a window started without.
    FakeDialogs secondDialogs;
    PreferencesFile second(secondDialogs, dir.path().toStdString());
    second.startClaim();
    second.claimFile();
    QVERIFY(!second.keepsHistory());
    QCOMPARE(secondDialogs.messages.size(), std::size_t{1});
    QVERIFY(secondDialogs.messages.front().starts_with(
        "Another KVR-4100 Desktop window (process " +
        std::to_string(QCoreApplication::applicationPid()) + ") is running"));
    QCOMPARE(firstDialogs.messages.size(), std::size_t{0});
}

// Here claimFile is called without startClaim, which is optional.
void TestPreferencesFile::releaseFile_letsTheLockGoAndWritesNothingMore() {
    QTemporaryDir dir;
    const QString lock = dir.filePath(kPrefName) + ".lock";
    FakeDialogs dialogs;
    ListBox list(5);
    list.appendRow({"ColorBars75"});
    PreferencesFile first(dialogs, dir.path().toStdString());
    first.claimFile();
    QVERIFY(first.SavePrefFile(list));

    // The lock file may outlast this call for a moment, so its removal is polled for below.
    first.releaseFile();
    list.appendRow({"GSWindow50"});
    // Still answers true after the release although nothing is written; the GSWindow50 row is
    // missing from the file read at the end.
    QVERIFY(first.SavePrefFile(list));

    // Gone while the window that let it go still exists, for the next window to take.
    QTRY_VERIFY(!QFileInfo::exists(lock));
    PreferencesFile next(dialogs, dir.path().toStdString());
    next.claimFile();
    QVERIFY(next.keepsHistory());
    QCOMPARE(readFile(dir.filePath(kPrefName)), QByteArray("ColorBars75,,,,\n"));
    QCOMPARE(dialogs.messages.size(), std::size_t{0});
}

void TestPreferencesFile::lockTakenAgainAfterItsRelease_triesAfresh_data() {
    QTest::addColumn<bool>("handedOverBeforeRelease");
    QTest::newRow("background take handed over, then released") << true;
    QTest::newRow("background take released before it was handed over") << false;
}

// A result found by the background take must not be reused once the lock was released. If it were,
// the last take() would answer Taken while the other object holds the lock, and two windows would
// write one file.
void TestPreferencesFile::lockTakenAgainAfterItsRelease_triesAfresh() {
    QFETCH(bool, handedOverBeforeRelease);
    QTemporaryDir dir;
    // The lock is given the path of the file it guards, not that of the lock file.
    const std::string locked = dir.filePath(kPrefName).toStdString();
    PreferencesLock first(locked);
    first.takeInBackground();
    if (handedOverBeforeRelease) {
        // Collects the result of the background take; in the other case the release comes while
        // that result is still waiting to be asked for.
        QCOMPARE(first.take().outcome, PreferencesLock::Outcome::Taken);
    }
    first.releaseInBackground();

    PreferencesLock other(locked);
    // Repeated until the background release is through. The macro evaluates its expression once
    // more after it succeeds, so take() must also answer Taken to the object that already holds
    // the lock.
    QTRY_COMPARE(other.take().outcome, PreferencesLock::Outcome::Taken);
    // Not what the background take found before the release: held by the other one now.
    QCOMPARE(first.take().outcome, PreferencesLock::Outcome::HeldElsewhere);
}

// Needs no display, but does create the application object whose event loop the QTRY macros run
// while they wait.
QTEST_GUILESS_MAIN(TestPreferencesFile)
#include "tst_preferences_file.moc"
