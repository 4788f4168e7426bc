// The File menu's history files: Save (History) writes the list, Open (History) appends or
// replaces; a cancelled dialog or a file that cannot be written or read leaves everything as it
// was.
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "history/history_files.h"
#include "panel/list_box.h"
#include "support/fake_dialogs.h"
#include "support/list_box_text.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Reads the file as raw bytes, without the Text flag, so that a comparison sees the very line ends
// that were written. A file that cannot be opened gives the marker text instead of empty bytes;
// emptyList_savesEmptyFile needs that difference between an empty file and a missing one.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// One list, the scripted dialogs and the object under test. Members are built in the order they
// are declared, so list and dialogs must stay above files, which is made from both.
struct Rig {
    ListBox list{5};
    FakeDialogs dialogs;
    HistoryFiles files{list, dialogs};

    // The rows are given with one, two and five cells on purpose: kThreeRows shows that a short
    // row is filled up with empty cells to five columns.
    void fill() {
        list.appendRow({"ColorBars75"});
        list.appendRow({"GrayField%", "50"});
        list.appendRow({"ColorWindow8b", "", "235", "16", "16"});
    }
};

// Must match fill() row for row. Five cells are joined by four bars, so {"GrayField%", "50"} reads
// as "GrayField%|50|||".
const QStringList kThreeRows{"ColorBars75||||", "GrayField%|50|||", "ColorWindow8b||235|16|16"};

}  // namespace

// Qt Test runs each private slot as a test. A slot named X_data runs before X and fills its table,
// then X runs once per table row, so the two names must match to the letter.
class TestHistoryFiles : public QObject {
    Q_OBJECT

private slots:
    void saveThenOpen_replaceOrAppend_data();
    void saveThenOpen_replaceOrAppend();
    void cancelledDialogs_changeNothing();
    void unwritableOrUnreadablePath_showsMessageAndKeepsList();
    void openWithReplace_readsLinesLeniently_data();
    void openWithReplace_readsLinesLeniently();
    void emptyList_savesEmptyFile();
};

void TestHistoryFiles::saveThenOpen_replaceOrAppend_data() {
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QStringList>("expected");
    // OtherButton is the one captioned Replace. Replacing the list with its own saved copy gives
    // the same three rows again.
    QTest::newRow("Replace") << Dialogs::Answer::OtherButton << kThreeRows;
    // DefaultButton is Append: three current rows and three loaded ones make six. The + binds
    // tighter than <<, so the lists are joined before they enter the table.
    QTest::newRow("Append doubles") << Dialogs::Answer::DefaultButton << kThreeRows + kThreeRows;
}

void TestHistoryFiles::saveThenOpen_replaceOrAppend() {
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("saved.txt").toStdString();
    Rig rig;
    rig.fill();
    // Answers are queued before the menu call, because the dialog is asked for while that call
    // runs.
    rig.dialogs.saveFiles.push_back(path);

    rig.files.Save_History();

    QCOMPARE(rig.dialogs.proposedSaveNames, std::vector<std::string>{"History.txt"});
    // The file has one line per row, each ended by LF, the last one too, and four commas even
    // where the cells are empty.
    QCOMPARE(readFile(QString::fromStdString(path)),
             QByteArray("ColorBars75,,,,\nGrayField%,50,,,\nColorWindow8b,,235,16,16\n"));

    rig.dialogs.openFiles.push_back(path);
    rig.dialogs.answers.push_back(answer);
    rig.files.Load_History();

    QCOMPARE(rowsOf(rig.list), expected);
    // One question for both calls together, so saving asks nothing. QCOMPARE leaves the test when
    // it fails, so front() below is not reached with an empty list.
    QCOMPARE(rig.dialogs.questions.size(), std::size_t{1});
    const auto& question = rig.dialogs.questions.front();
    QCOMPARE(question.icon, Dialogs::Icon::Caution);
    QCOMPARE(question.message,
             std::string("Do you want to append the saved history to your current history list, "
                         "or replace the current history list"));
    QCOMPARE(question.defaultCaption, std::string("Append"));
    QCOMPARE(question.otherCaption, std::string("Replace"));
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{0});
}

void TestHistoryFiles::cancelledDialogs_changeNothing() {
    Rig rig;
    rig.fill();
    // An empty optional stands for a dialog closed without choosing a file.
    rig.dialogs.saveFiles.push_back(std::nullopt);
    rig.dialogs.openFiles.push_back(std::nullopt);

    rig.files.Save_History();
    rig.files.Load_History();

    QCOMPARE(rowsOf(rig.list), kThreeRows);
    // No question here: Append or Replace is asked only once a file has been chosen and read.
    QCOMPARE(rig.dialogs.questions.size(), std::size_t{0});
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{0});
}

void TestHistoryFiles::unwritableOrUnreadablePath_showsMessageAndKeepsList() {
    QTemporaryDir folder;
    // A folder can be neither written over as a file nor read as one.
    const std::string path = folder.path().toStdString();
    Rig rig;
    rig.fill();
    rig.dialogs.saveFiles.push_back(path);
    rig.dialogs.openFiles.push_back(path);

    rig.files.Save_History();
    rig.files.Load_History();

    QCOMPARE(rowsOf(rig.list), kThreeRows);
    QCOMPARE(rig.dialogs.questions.size(), std::size_t{0});
    // One message from saving and one from loading; neither stops the test from going on with the
    // next call.
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{2});
    // Only the start of the save message is fixed here, while the read message below is compared
    // in full, with its reason.
    QVERIFY(rig.dialogs.messages[0].starts_with("The history list could not be saved to\n" + path));
    QCOMPARE(rig.dialogs.messages[1], "The history could not be read from\n" + path +
                                          "\nbecause it is a folder, not a file.");
    // The failed save must also leave the folder itself in place.
    QVERIFY(QFileInfo(folder.path()).isDir());

    // A name whose file is gone (deleted, or typed wrong) is not called something else.
    const std::string gone = path + "/gone.txt";
    // The folder exists but the file in it was never made, so this reaches a different reason from
    // the folder case above.
    rig.dialogs.openFiles.push_back(gone);
    rig.files.Load_History();
    QCOMPARE(rowsOf(rig.list), kThreeRows);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{3});
    QCOMPARE(rig.dialogs.messages[2],
             "The history could not be read from\n" + gone + "\nbecause there is no such file.");
}

void TestHistoryFiles::openWithReplace_readsLinesLeniently_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");  // empty: read, and the Append/Replace question asked

    QTest::newRow("hand-written line with two fields")
        << QByteArray("GrayWindow%,40\n") << QStringList{"GrayWindow%|40|||"} << "";
    // The line is cut after its fifth field: "extra" is dropped, not joined to the cell before it.
    QTest::newRow("six fields keep five")
        << QByteArray("ColorWindow8b,,1,2,3,extra\n") << QStringList{"ColorWindow8b||1|2|3"} << "";
    // CRLF counts as one line end; counted as two it would put an empty row between A and B. The
    // unended "D" still makes a row.
    QTest::newRow("CRLF, lone CR and LF, last line unended")
        << QByteArray("A,,,,\r\nB,,,,\rC,,,,\nD") << QStringList{"A||||", "B||||", "C||||", "D||||"}
        << "";
    // "GS50,,," has three commas and so four fields; the fifth cell is filled in empty.
    QTest::newRow("a lone CR splits what an editor shows as one cell")
        << QByteArray("GrayWindow%,50\rGS50,,,\n") << QStringList{"GrayWindow%|50|||", "GS50||||"}
        << "";
    // The length 7 is needed because the text holds a NUL, at which the plain constructor would
    // stop. The blank first line becomes a row of five empty cells.
    QTest::newRow("blank line and NUL kept as text")
        << QByteArray("\nA\0B,1\n", 7)
        << QStringList{"||||", QString::fromLatin1("A\0B", 3) + "|1|||"} << "";
    // Replacing with an empty file leaves no rows, and the question is still asked.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << "";
    QTest::newRow("line longer than 4 KiB is refused, naming it")
        << "A,,,,\n" + QByteArray(5000, 'x') + "\n"
        << kThreeRows
        << "because its line 2 is longer than 4096 bytes, far longer than a history line can be.";
}

void TestHistoryFiles::openWithReplace_readsLinesLeniently() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("History.txt");
    {
        // The inner block closes the file, and so flushes it, before Load_History opens the same
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Rig rig;
    rig.fill();
    rig.dialogs.openFiles.push_back(path.toStdString());
    // Queued for refused files as well, where it stays unused because no question is asked.
    rig.dialogs.answers.push_back(Dialogs::Answer::OtherButton);

    rig.files.Load_History();

    QCOMPARE(rowsOf(rig.list), rows);
    if (message.isEmpty()) {
        QCOMPARE(rig.dialogs.messages.size(), std::size_t{0});
        QCOMPARE(rig.dialogs.questions.size(), std::size_t{1});
    } else {
        QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
        const QString shown = QString::fromStdString(rig.dialogs.messages[0]);
        // The message must name the path and end with the reason; its other wording is left open.
        // On failure the whole text is printed.
        QVERIFY2(shown.contains(path) && shown.endsWith(message), qPrintable(shown));
        QCOMPARE(rig.dialogs.questions.size(), std::size_t{0});
    }
}

void TestHistoryFiles::emptyList_savesEmptyFile() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("History.txt");
    {
        // The file starts with one row in it, so the test shows that saving an empty list empties
        // an existing file and does not just leave it alone.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("ColorBars75,,,,\n");
    }
    Rig rig;
    rig.dialogs.saveFiles.push_back(path.toStdString());
    rig.files.Save_History();
    // Empty bytes, not the marker from readFile, so the file must still exist and be readable.
    QCOMPARE(readFile(path), QByteArray());
    QCOMPARE(rig.dialogs.proposedSaveNames, std::vector<std::string>{"History.txt"});
}

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file, and
// its generated code needs the full class definition.
QTEST_MAIN(TestHistoryFiles)
#include "tst_history_files.moc"
