// The File menu's history files: Save (History) writes the list, Open (History) appends or
// replaces; a cancelled dialog or a file that cannot be written or read leaves everything as it
// was.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "history/history_files.h"
#include "panel/list_box.h"
#include "support/fake_dialogs.h"

using namespace kvr;
using namespace kvr::test;

namespace {

QStringList rowsOf(const ListBox& list) {
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        QStringList cells;
        for (int k = 0; k < list.columnCount(); ++k) {
            cells << QString::fromStdString(list.cell(i, k));
        }
        rows << cells.join('|');
    }
    return rows;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct Rig {
    ListBox list{5};
    FakeDialogs dialogs;
    HistoryFiles files{list, dialogs};

    void fill() {
        list.appendRow({"ColorBars75"});
        list.appendRow({"GrayField%", "50"});
        list.appendRow({"ColorWindow8b", "", "235", "16", "16"});
    }
};

const QStringList kThreeRows{"ColorBars75||||", "GrayField%|50|||", "ColorWindow8b||235|16|16"};

}  // namespace

class TestHistoryFiles : public QObject {
    Q_OBJECT

private slots:
    void saveThenOpen_replaceOrAppend_data();
    void saveThenOpen_replaceOrAppend();
    void cancelledDialogs_changeNothing();
    void unwritableOrUnreadablePath_showsMessageAndKeepsList();
};

void TestHistoryFiles::saveThenOpen_replaceOrAppend_data() {
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Replace") << Dialogs::Answer::OtherButton << kThreeRows;
    QTest::newRow("Append doubles") << Dialogs::Answer::DefaultButton << kThreeRows + kThreeRows;
}

void TestHistoryFiles::saveThenOpen_replaceOrAppend() {
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("saved.txt").toStdString();
    Rig rig;
    rig.fill();
    rig.dialogs.saveFiles.push_back(path);

    rig.files.Save_History();

    QCOMPARE(rig.dialogs.proposedSaveNames, std::vector<std::string>{"History.txt"});
    QCOMPARE(readFile(QString::fromStdString(path)),
             QByteArray("ColorBars75,,,,\nGrayField%,50,,,\nColorWindow8b,,235,16,16\n"));

    rig.dialogs.openFiles.push_back(path);
    rig.dialogs.answers.push_back(answer);
    rig.files.Load_History();

    QCOMPARE(rowsOf(rig.list), expected);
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
    rig.dialogs.saveFiles.push_back(std::nullopt);
    rig.dialogs.openFiles.push_back(std::nullopt);

    rig.files.Save_History();
    rig.files.Load_History();

    QCOMPARE(rowsOf(rig.list), kThreeRows);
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
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{2});
    QVERIFY(rig.dialogs.messages[0].starts_with("The history list could not be saved to\n" + path));
    QCOMPARE(rig.dialogs.messages[1], "The history could not be read from\n" + path +
                                          "\nbecause it is a folder, not a file.");
    QVERIFY(QFileInfo(folder.path()).isDir());
}

QTEST_MAIN(TestHistoryFiles)
#include "tst_history_files.moc"
