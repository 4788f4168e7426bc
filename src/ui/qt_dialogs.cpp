#include "qt_dialogs.h"

#include <array>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/qt_text.h"

namespace kvr {

namespace {

const QString kTextFilesFilter = QStringLiteral("Text (*.txt)");

struct SaveType {
    const char* title;
    const char* filter;
    const char* suffix;
};
// Indexed by Dialogs::FileType.
constexpr std::array<SaveType, 3> kSaveTypes = {{
    {"Save (History)", "Text (*.txt)", "txt"},
    {"Export Results", "CSV (*.csv)", "csv"},
    {"Save Chart", "PNG image (*.png)", "png"},
}};

std::optional<std::string> chosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace

void QtDialogs::showMessage(std::string_view text) {
    QMessageBox box(m_parent);
    box.setWindowTitle(QStringLiteral("KVR-4100 Desktop"));
    // Messages quote the unit's replies: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(toQt(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Dialogs::Answer QtDialogs::ask(Icon icon, std::string_view message, std::string_view defaultCaption,
                               std::string_view otherCaption) {
    QMessageBox box(m_parent);
    box.setWindowTitle(QStringLiteral("KVR-4100 Desktop"));
    box.setIcon(icon == Icon::Caution ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(toQt(message));
    QPushButton* defaultButton = box.addButton(toQt(defaultCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(defaultButton);
    if (otherCaption.empty()) {
        // Escape and the close box cancel.
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    } else {
        // Two answers and no Cancel: the box stays until one is chosen, because Escape or the
        // close box must not pick an answer the user did not read, such as "Replace", which
        // empties the history list. A message box with no reject button ignores both.
        box.addButton(toQt(otherCaption), QMessageBox::DestructiveRole);
    }
    box.exec();
    return box.clickedButton() == defaultButton ? Answer::DefaultButton : Answer::OtherButton;
}

std::optional<std::string> QtDialogs::chooseOpenFile() {
    QFileDialog dialog(m_parent, QStringLiteral("Open (History)"), QString(), kTextFilesFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

std::optional<std::string> QtDialogs::chooseSaveFile(std::string_view proposedName, FileType type) {
    const SaveType& kind = kSaveTypes[static_cast<std::size_t>(type)];
    QFileDialog dialog(m_parent, QString::fromLatin1(kind.title), QString(),
                       QString::fromLatin1(kind.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kind.suffix));
    dialog.selectFile(toQt(proposedName));
    return chosen(dialog);
}

}  // namespace kvr
