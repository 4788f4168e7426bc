// History rows from outside end to end: a file whose cells hide line breaks and control characters
// is loaded into the real window, stepped through with the real buttons over the real serial
// binding, and the emulator's transcript shows that no hidden command ever became a line.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/preferences_file.h"
#include "support/emulator_process.h"
#include "support/qt_text.h"
#include "support/window_on_emulator.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// A lone CR inside what an editor shows as one cell, a NUL, a tab, with the command each would
// smuggle behind the level.
const QByteArray kHostileHistory = QByteArray("GrayWindow%,50\rGS50,,,\r\n") +
                                   QByteArray("GrayField10b,5\0GS50,,,\n", 23) +
                                   "GrayWindow%,7\tGS50,,,\n";

}  // namespace

class TestHistoryE2e : public QObject {
    Q_OBJECT

private slots:
    void hostileCells_neverReachUnitAsLines();
    void fileOpenedFromMenu_replacesListAndReplaysSafely();
};

void TestHistoryE2e::hostileCells_neverReachUnitAsLines() {
    QTemporaryDir preferences;
    {
        QFile file(QDir(preferences.path()).filePath(PreferencesFile::kFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kHostileHistory);
    }
    EmulatorProcess emulator;
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    WindowOnEmulator program(emulator.devicePath(), preferences.path());
    QVERIFY(program.controller.channel.Authorized());

    auto* list = program.find<QTableView>("User_LB");
    QVERIFY(list != nullptr);
    // The lone CR ended the row: the smuggled "GS50" is a row of its own, with a name no rule
    // knows.
    QCOMPARE(list->model()->rowCount(), 4);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("GS50"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    program.press("Send_PB");
    for (int step = 0; step < 3; ++step) {
        program.press("SendNext_PB");
    }

    QCOMPARE(qsList(emulator.transcript()),
             (QStringList{"ver?", "ver?", "Model?", "NormalGS", "UvalWindow", "50", "GSUser"}));
    QCOMPARE(list->selectionModel()->selectedRows().first().row(), 3);
    program.showTab(MainWindow::UsbTab);
    QCOMPARE(program.find<QPlainTextEdit>("RxText")->toPlainText(),
             QStringLiteral("History row 4 was not sent: its Gray cell holds a control character "
                            "or a character outside ASCII."));
    // The row whose name no rule knows shows as it is, and no pattern keeps a checkmark.
    QCOMPARE(program.find<QLabel>("Pattern_LBL")->text(), QStringLiteral("GS50"));
    QVERIFY(!program.find<QAction>("Grayscale100(13)")->isChecked());
}

void TestHistoryE2e::fileOpenedFromMenu_replacesListAndReplaysSafely() {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("History.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GSWindow50,,,,\rGrayWindow%,50\rGS50,,,\r");
    }
    EmulatorProcess emulator;
    QVERIFY2(!emulator.devicePath().empty(), qPrintable(emulator.errorText()));
    WindowOnEmulator program(emulator.devicePath(), folder.path());
    program.controller.history.appendUserRow({"ColorBars75"});
    program.dialogs.openFiles.push_back(path.toStdString());
    program.dialogs.answers.push_back(Dialogs::Answer::OtherButton);  // "Replace"

    QAction* open = nullptr;
    for (QAction* action : program.window.findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Open (History)")) {
            open = action;
        }
    }
    QVERIFY(open != nullptr);
    open->trigger();
    QCOMPARE(program.dialogs.questions.size(), std::size_t{1});
    QCOMPARE(program.dialogs.questions[0].defaultCaption, std::string("Append"));

    auto* list = program.find<QTableView>("User_LB");
    QCOMPARE(list->model()->rowCount(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    program.press("Send_PB");
    program.press("SendNext_PB");
    program.press("SendNext_PB");
    program.press("SendNext_PB");  // the last row: no wrap-around

    QCOMPARE(qsList(emulator.transcript()),
             (QStringList{"ver?", "ver?", "Model?", "NormalGS", "GS50", "NormalGS", "UvalWindow",
                          "50", "GSUser"}));
}

QTEST_MAIN(TestHistoryE2e)
#include "tst_history_e2e.moc"
