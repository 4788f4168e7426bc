/*
 * Builds a modal dialog of fixed size in its constructor: a read-only, scrolling text with a bold
 * first line above an OK button that accepts the dialog. The children are placed by fixed
 * coordinates, not by a layout, and the dialog owns them as their parent.
 */
#include "about_window.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "about_text.h"

namespace kvr {

namespace {
constexpr int kWidth = 562;
constexpr int kHeight = 382;
constexpr int kTextWidth = 500;
constexpr int kTextHeight = 295;
constexpr int kButtonWidth = 68;
constexpr int kButtonHeight = 20;
constexpr int kMargin = 20;
}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QString::fromLatin1(kAboutTitle));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("StaticText1"));
    text->setGeometry((kWidth - kTextWidth) / 2, kMargin, kTextWidth, kTextHeight);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setPlainText(QString::fromLatin1(kAboutText));
    // The program's name stands out as the heading.
    QTextCursor heading(text->document()->firstBlock());
    // The text must already be set, since setPlainText replaces the whole content. Merging changes
    // the weight alone and keeps the block's other character properties.
    heading.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    heading.mergeCharFormat(bold);
    text->setAccessibleName(QStringLiteral("About KVR-4100 Desktop"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PushButton1"));
    // Measured from the bottom right corner: x = 562 - 20 - 68 = 474, y = 382 - 20 - 20 = 342,
    // which is 27 pixels below the text's end at 315.
    ok->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight,
                    kButtonWidth, kButtonHeight);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}

}  // namespace kvr
