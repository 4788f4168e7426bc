/*
 * Builds one page from two halves laid side by side, the port and baud rate controls in the first,
 * the test buttons and the console's command and reply in the second. The controls tied to a model
 * come from the factory, which binds them to a member of LinkPanel, so the code here sets up
 * layout, focus and accessible names and leaves the values to the models. One path goes round the
 * binding: keys pressed in the command field are passed straight to the Console. The models and
 * the Console are held by reference and have to outlive the page.
 */
#include "usb_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accessibility.h"
#include "key_hook.h"
#include "link/console.h"
#include "link/link_panel.h"
#include "widget_factory.h"
#include "window_texts.h"

namespace kvr {

namespace {

// Notes wrap rather than run into the other half of the tab.
QLabel* note(const char* caption, const WidgetFactory& factory, QWidget* parent) {
    QLabel* label = factory.text(caption, parent);
    label->setWordWrap(true);
    return label;
}

// The widgets are created as children of the returned box, which is itself a child of parent, so
// deleting the page deletes them all. The layouts start without a parent and get one when they are
// added to the column.
QWidget* establish(LinkPanel& panel, const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(factory.heading(texts::kEstablishConnection, box));
    column->addWidget(note(texts::kPowerOnNote, factory, box));
    column->addSpacing(8);
    column->addWidget(note(texts::kPortNote, factory, box));

    // Both rows share one grid so that the port list and the connection text line up in column 1,
    // whichever caption is wider.
    auto* port = new QGridLayout;
    QLabel* portCaption = factory.text(texts::kSelectPort, box);
    QComboBox* ports = factory.popup(panel.PortPopup, "PortPopup", box);
    ports->setMinimumWidth(190);
    portCaption->setBuddy(ports);
    ports->setAccessibleName(QString::fromLatin1(texts::kPortName));
    port->addWidget(portCaption, 0, 0);
    port->addWidget(ports, 0, 1);
    QLabel* connectedCaption = factory.text(texts::kConnected, box);
    QLabel* connected = factory.label(panel.Connected_Text, "Connected_Text", box);
    describeValue(connected, connectedCaption->text());
    port->addWidget(connectedCaption, 1, 0);
    port->addWidget(connected, 1, 1);
    // Column 2 holds no widget; it takes the spare width, which keeps the captions and their
    // values together at the left.
    port->setColumnStretch(2, 1);
    column->addLayout(port);

    column->addSpacing(16);
    for (const char* text :
         {texts::kBaudNote1, texts::kBaudNote2, texts::kBaudNote3, texts::kBaudNote4}) {
        column->addWidget(note(text, factory, box));
    }
    auto* baud = new QHBoxLayout;
    QLabel* baudCaption = factory.text(texts::kSelectBaud, box);
    QComboBox* bauds = factory.popup(panel.BaudPopup, "BaudPopup", box);
    baudCaption->setBuddy(bauds);
    bauds->setAccessibleName(QString::fromLatin1(texts::kBaudName));
    baud->addWidget(baudCaption);
    baud->addWidget(bauds);
    baud->addStretch(1);
    column->addLayout(baud);
    // Takes the height left over, so the notes and lists stay at the top instead of spreading down
    // the half.
    column->addStretch(1);
    return box;
}

QWidget* test(LinkPanel& panel, Console& console, const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(factory.heading(texts::kTestConnection, box));
    column->addWidget(note(texts::kReconnectNote, factory, box));
    column->addWidget(factory.button(panel.ConnectPB, "ConnectPB", box));

    auto* identity = new QGridLayout;
    identity->addWidget(factory.text(texts::kVerifyConnection, box), 0, 0);
    QPushButton* id = factory.button(panel.IDPB, "IDPB", box);
    identity->addWidget(id, 0, 1);
    identity->addWidget(factory.button(panel.Model_PB, "Model_PB", box), 0, 2);
    identity->addWidget(factory.button(panel.Gen_Version_PB, "Gen_Version_PB", box), 1, 1);
    identity->addWidget(factory.button(panel.Anz_Version_PB, "Anz_Version_PB", box), 1, 2);
    column->addLayout(identity);
    // The identity buttons are the tab's cancel buttons: Escape presses the first of them.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent);
    // The shortcut belongs to the page, not to this half's box: with this context it fires while
    // the focus is anywhere inside its parent, so Escape works from the port and baud lists too,
    // but not from another tab.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Going through click() keeps the button's own rules: a disabled button ignores it, and an
    // enabled one emits the same signals as a mouse press.
    QObject::connect(escape, &QShortcut::activated, id, &QPushButton::click);

    column->addSpacing(8);
    QLabel* commandCaption = factory.text(texts::kCommandLabel, box);
    QLineEdit* command = factory.field(panel.TxText, kCommandFieldName, box);
    commandCaption->setBuddy(command);
    command->setAccessibleName(QString::fromLatin1(texts::kCommandName));
    installKeyHook(command, [&console](int key) { console.TxText_KeyDown(key); });
    column->addWidget(commandCaption);
    column->addWidget(command);

    QLabel* replyCaption = factory.text(texts::kReplyLabel, box);
    QPlainTextEdit* reply = factory.textArea(panel.RxText, "RxText", box);
    replyCaption->setBuddy(reply);
    reply->setAccessibleName(QString::fromLatin1(texts::kReplyName));
    column->addWidget(replyCaption);
    // The reply area has the column's only stretch, so it alone grows when the page gets taller.
    column->addWidget(reply, 1);
    return box;
}

}  // namespace

// The page is returned without a parent; the caller has to put it into a parent widget or delete
// it.
QWidget* buildUsbPage(LinkPanel& panel, Console& console, const WidgetFactory& factory) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("UsbTab"));
    auto* halves = new QHBoxLayout(page);
    halves->setSpacing(20);
    halves->addWidget(establish(panel, factory, page), 1);
    halves->addWidget(test(panel, console, factory, page), 1);
    return page;
}

}  // namespace kvr
