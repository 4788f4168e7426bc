// The handlers' dialogs on Qt: what each message box shows, which button is the default, what
// every way of answering returns, and the text-file dialogs.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ui/qt_dialogs.h"

using kvr::Dialogs;

namespace {

// Runs `answer` on the modal dialog once it is open; the dialog's own event loop runs it.
template <typename Dialog>
void whenOpen(std::function<void(Dialog*)> answer) {
    // The dialog call that follows blocks, so this must be called before it. The timer is on the
    // heap because it has to outlive this function and fire inside the dialog's event loop.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        // Until a modal dialog of the wanted type is active the cast gives null, and the next
        // tick, 10 ms later, tries again.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before `answer` runs: an answer that processes events itself would otherwise
            // let the timer fire again and answer twice. deleteLater, because the timer is still
            // emitting its signal here.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

// Removes the mnemonic marks and sorts, so that a comparison depends neither on '&' nor on the
// order in which the box lists its buttons.
QStringList buttonTexts(const QMessageBox* box) {
    QStringList texts;
    for (const QAbstractButton* button : box->buttons()) {
        texts.append(button->text().remove(u'&'));
    }
    texts.sort();
    return texts;
}

}  // namespace

// The tests share one pattern: arm whenOpen, make the blocking call, then compare. The lambdas
// copy what they see into locals, since the dialog is to be looked at while the call runs, and a
// failed QCOMPARE inside a lambda would leave just the lambda.
class TestQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void message_showsTextAsItIsWithOneButton();
    void question_withoutOtherCaption_offersCancel_data();
    void question_withoutOtherCaption_offersCancel();
    void question_withOtherCaption_hasNoCancel_data();
    void question_withOtherCaption_hasNoCancel();
    void saveDialog_proposesNameAndTextType();
    void saveDialog_fileTypeSetsTitleFilterAndSuffix_data();
    void saveDialog_fileTypeSetsTitleFilterAndSuffix();
    void fileDialogs_cancelled_giveNothing();
};

void TestQtDialogs::message_showsTextAsItIsWithOneButton() {
    kvr::QtDialogs dialogs;
    QString shown;
    int buttons = 0;
    // Starts at a value other than the expected one, so the test fails if the lambda never runs.
    Qt::TextFormat format = Qt::AutoText;
    whenOpen<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        buttons = static_cast<int>(box->buttons().size());
        format = box->textFormat();
        // The click closes the box; without it showMessage would not return.
        box->buttons().first()->click();
    });
    // The text holds markup on purpose: taken as rich text, "<b>" would vanish from view and turn
    // the version bold.
    dialogs.showMessage("KVR-4100 <b>v1.27</b>\n\nPlease update");
    QCOMPARE(shown, QStringLiteral("KVR-4100 <b>v1.27</b>\n\nPlease update"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons, 1);
}

// How the user answers: by the named button, by Cancel, by Escape or the close box.
void TestQtDialogs::question_withoutOtherCaption_offersCancel_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("Delete All") << "Delete All" << static_cast<int>(Dialogs::Answer::DefaultButton);
    QTest::newRow("Cancel") << "Cancel" << static_cast<int>(Dialogs::Answer::OtherButton);
    // "Escape" and "Return" name keys, not captions; the test sends them to the box as key presses
    // instead of looking for a button.
    QTest::newRow("Escape") << "Escape" << static_cast<int>(Dialogs::Answer::OtherButton);
    QTest::newRow("Return presses the default")
        << "Return" << static_cast<int>(Dialogs::Answer::DefaultButton);
}

void TestQtDialogs::question_withoutOtherCaption_offersCancel() {
    QFETCH(QString, press);
    QFETCH(int, answer);
    kvr::QtDialogs dialogs;
    QStringList buttons;
    QString defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool cancelIsStandard = false;
    whenOpen<QMessageBox>([&](QMessageBox* box) {
        buttons = buttonTexts(box);
        defaultText = box->defaultButton()->text();
        icon = box->icon();
        // Non-null just for the standard Cancel button. A custom button captioned "Cancel" would
        // pass the caption check but fail this one.
        cancelIsStandard = box->button(QMessageBox::Cancel) != nullptr;
        if (press == "Escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (press == "Return") {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().remove(u'&') == press) {
                    button->click();
                }
            }
        }
    });
    const auto result =
        dialogs.ask(Dialogs::Icon::Caution,
                    "Are you sure you want to delete the entire history list?", "Delete All", "");
    QCOMPARE(static_cast<int>(result), answer);
    // In the sorted order of buttonTexts, not the order on screen.
    QCOMPARE(buttons, (QStringList{"Cancel", "Delete All"}));
    QVERIFY(cancelIsStandard);
    QCOMPARE(defaultText, QStringLiteral("Delete All"));
    QCOMPARE(icon, QMessageBox::Warning);
}

// Without Cancel, Escape and the close box must not pick an answer: "Replace" empties the list.
// The box stays open until a button is clicked; here the test then clicks "Append".
void TestQtDialogs::question_withOtherCaption_hasNoCancel_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("Append") << "Append" << static_cast<int>(Dialogs::Answer::DefaultButton);
    QTest::newRow("Replace") << "Replace" << static_cast<int>(Dialogs::Answer::OtherButton);
    // The expected answer is that of "Append", because the test clicks it after seeing that the
    // box ignored the key or the close.
    QTest::newRow("Escape does nothing")
        << "Escape" << static_cast<int>(Dialogs::Answer::DefaultButton);
    QTest::newRow("closing does nothing")
        << "close" << static_cast<int>(Dialogs::Answer::DefaultButton);
}

void TestQtDialogs::question_withOtherCaption_hasNoCancel() {
    QFETCH(QString, press);
    QFETCH(int, answer);
    kvr::QtDialogs dialogs;
    QStringList buttons;
    // Starts true, since the rows that press a button straight away never set it.
    bool stayedOpen = true;
    whenOpen<QMessageBox>([&](QMessageBox* box) {
        buttons = buttonTexts(box);
        if (press == "Escape" || press == "close") {
            if (press == "Escape") {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->close();
            }
            // Lets a close that was merely queued take effect, so that the check below can't pass
            // too early.
            QCoreApplication::processEvents();
            stayedOpen = box->isVisible() && box->clickedButton() == nullptr;
            // Changes the fetched local, captured by reference, so that the loop below finds a
            // button to click. With "Escape" or "close" no caption would match and ask would never
            // return.
            press = "Append";
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == press) {
                button->click();
            }
        }
    });
    const auto result =
        dialogs.ask(Dialogs::Icon::Caution, "Append or replace?", "Append", "Replace");
    QCOMPARE(static_cast<int>(result), answer);
    QCOMPARE(buttons, (QStringList{"Append", "Replace"}));
    QVERIFY(stayedOpen);
}

void TestQtDialogs::saveDialog_proposesNameAndTextType() {
    QTemporaryDir folder;
    kvr::QtDialogs dialogs;
    QStringList filters;
    QString proposed;
    whenOpen<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // An empty temporary folder holds no file of the proposed name, so accepting raises no
        // question about overwriting.
        dialog->setDirectory(folder.path());
        // value(0) gives an empty string when nothing is selected, so the test fails at its check
        // rather than on a bad index.
        proposed = dialog->selectedFiles().value(0);
        // accept is protected in QFileDialog; as a slot it can still be invoked by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = dialogs.chooseSaveFile("History.txt");
    QCOMPARE(filters, QStringList{"Text (*.txt)"});
    QVERIFY(proposed.endsWith(QStringLiteral("History.txt")));
    QVERIFY(chosen.has_value());
    // The folder's path differs from run to run, so just the file name is compared.
    QCOMPARE(QFileInfo(QString::fromStdString(*chosen)).fileName(), QStringLiteral("History.txt"));
}

void TestQtDialogs::saveDialog_fileTypeSetsTitleFilterAndSuffix_data() {
    QTest::addColumn<kvr::Dialogs::FileType>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("CSV") << kvr::Dialogs::FileType::Csv << "Export Results"
                         << "CSV (*.csv)"
                         << "grayscale-2026-12-13.csv";
    QTest::newRow("PNG") << kvr::Dialogs::FileType::Png << "Save Chart"
                         << "PNG image (*.png)"
                         << "colors-2026-12-13.png";
}

void TestQtDialogs::saveDialog_fileTypeSetsTitleFilterAndSuffix() {
    QFETCH(kvr::Dialogs::FileType, type);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    kvr::QtDialogs dialogs;
    QString shownTitle;
    QStringList filters;
    QString suffix;
    whenOpen<QFileDialog>([&](QFileDialog* dialog) {
        shownTitle = dialog->windowTitle();
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        dialog->setDirectory(folder.path());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto path = dialogs.chooseSaveFile(chosen.toStdString(), type);
    QCOMPARE(shownTitle, title);
    QCOMPARE(filters, QStringList{filter});
    // The part after the last dot: "grayscale-2026-12-13.csv" gives "csv", so the suffix is
    // expected without its dot.
    QCOMPARE(suffix, chosen.section('.', -1));
    QVERIFY(path.has_value());
    // The proposed name already ends in the suffix, which must not be added twice, as in
    // ".csv.csv".
    QCOMPARE(QFileInfo(QString::fromStdString(*path)).fileName(), chosen);
}

void TestQtDialogs::fileDialogs_cancelled_giveNothing() {
    kvr::QtDialogs dialogs;
    QStringList filters;
    whenOpen<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        dialog->reject();
    });
    QVERIFY(!dialogs.chooseOpenFile().has_value());
    QCOMPARE(filters, QStringList{"Text (*.txt)"});
    // The first timer stopped itself after answering the open dialog, so the save dialog needs one
    // of its own.
    whenOpen<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(!dialogs.chooseSaveFile("History.txt").has_value());
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
