// The main window as it opens: its frame and tabs, every control's caption and start content, and
// the names and descriptions assistive technology reads.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "window_rig.h"

using kvr::test::WindowRig;

namespace {

// Gives what a widget shows as one string, so that a single table can hold the expected content of
// many kinds of control. The casts are tried in turn and the first that fits decides; a kind not
// covered gives an empty string.
QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        return field->text();
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
        return area->toPlainText();
    }
    // The common base class covers push buttons, radio buttons and check boxes at once.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) {
            rows.append(list->itemText(i));
        }
        // A popup gives its rows joined by bars, then @ and the current row. The baud popup, with
        // five rows and 115200 current, reads 9600|19200|38400|115200|230400@115200.
        return rows.join(u'|') + u'@' + list->currentText();
    }
    return {};
}

// Asks the accessibility interface, as a screen reader would, instead of reading the widget's
// property. A widget without an interface gives an empty string, so the comparison fails instead
// of dereferencing null.
QString accessible(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(which) : QString();
}

}  // namespace

// Checks a freshly opened window against tables of expected text. A slot whose name ends in _data
// fills the table for the slot of the same name without it, and Qt Test then runs that slot once
// for each row, each time with a new WindowRig. Tests that look beyond the first page call
// visitTabs() before searching, because some pages are built only when their tab is chosen.
// textOf() and accessible() turn the widgets into strings that can be compared.
class TestWindowContents : public QObject {
    Q_OBJECT

private slots:
    void window_hasFixedSizeTitleAndTabs();
    void staticTexts_areShown_data();
    void staticTexts_areShown();
    void controls_startWithTheirCaptionsAndContent_data();
    void controls_startWithTheirCaptionsAndContent();
    void usbValuesGroup_startsDisabledWithItsButtons();
    void accessibleNames_comeFromCaptions_data();
    void accessibleNames_comeFromCaptions();
    void statusValue_isDescribedByItsCaption_data();
    void statusValue_isDescribedByItsCaption();
};

void TestWindowContents::window_hasFixedSizeTitleAndTabs() {
    WindowRig rig;
    rig.window.show();
    // Sizes and positions are compared below, so the window has to be on screen and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("KVR-4100 Desktop"));
    QCOMPARE(rig.window.centralWidget()->size(), QSize(832, 600));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(rig.window.minimumSize(), rig.window.maximumSize());
    QVERIFY(!(rig.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(rig.window.palette().color(QPalette::Window), QColor(Qt::white));

    QTabWidget* tabs = rig.window.tabs();
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) {
        captions.append(tabs->tabText(i));
    }
    // The captions are compared exactly, including the space at the end of the last one. Their
    // order is also the order of the tab indexes, from 0 for User Values to 3 for USB.
    QCOMPARE(captions, (QStringList{"User Values", "HDR-Rec 2020", "Analyzer Demo", "USB "}));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(rig.find<QGroupBox>("GroupBox2")->size(), QSize(390, 78));
    QCOMPARE(rig.find<QGroupBox>("GroupBox1")->size(), QSize(390, 78));
    // The status area sits above the tabs, the output box left of the pattern box.
    QVERIFY(rig.find<QGroupBox>("GroupBox2")->mapTo(&rig.window, QPoint()).y() <
            tabs->mapTo(&rig.window, QPoint()).y());
    // mapTo() brings both corners into the window's coordinates. Positions relative to each
    // widget's own parent could not be compared.
    QVERIFY(rig.find<QGroupBox>("GroupBox2")->mapTo(&rig.window, QPoint()).x() <
            rig.find<QGroupBox>("GroupBox1")->mapTo(&rig.window, QPoint()).x());
}

void TestWindowContents::staticTexts_areShown_data() {
    QTest::addColumn<QString>("text");
    // Each text serves as its own row name, so a failure says which caption is absent. Spaces and
    // line breaks are part of the text and must match what the window holds.
    for (const char* text : {"Output:",
                             "Format:",
                             "Deep Color:",
                             "Channels:",
                             "Gray2Color:",
                             "Group:",
                             "Pattern:",
                             "GS Windows:",
                             "User Patterns",
                             "Red",
                             "Green",
                             "Blue",
                             "Gray",
                             "Percent\n0%-100%\n0%-109% \nmin-max",
                             "History",
                             "Record:",
                             "Click and Drag to Change Order",
                             "HDR10_1",
                             "HDR10_2",
                             "x",
                             "y",
                             "White",
                             "Max L",
                             "Min L",
                             "Max CLL",
                             "Max FALL",
                             "cd/m2",
                             "Primary Presets",
                             "Electro-Optic\nTransfer Function",
                             "Enter HDR changes \nthen click Update \nor new HDR mode ",
                             "Analyzer Demo",
                             "Establish USB Connection",
                             "KVR-4100 must be powered on before opening this application",
                             "The serial port is normally set automatically, else select below:",
                             "Select Serial Port:",
                             "Connected:",
                             " To change KVR-4100 Default Baud Rate:",
                             "Recommended: Use 115200 Baud Rate for most PCs & Macs",
                             "Select baud rate in Defaults/USB Baud menu, then",
                             "save using Save Items/Enter and restart the KVR-4100",
                             "Select Alternate Baud Rate:",
                             "Test USB Connection",
                             "KVR-4100 can be reconnected without closing this application:",
                             "Verify Connection:",
                             "Type KVR-4100 Command  (followed by Return):",
                             "KVR-4100 Reply:"}) {
        QTest::newRow(text) << QString::fromUtf8(text);
    }
}

void TestWindowContents::staticTexts_areShown() {
    QFETCH(QString, text);
    WindowRig rig;
    // Builds the pages that wait for their tab to be chosen; their labels do not exist before
    // that.
    rig.visitTabs();
    bool found = false;
    // The search goes by text and not by object name, and the whole text must be equal. One match
    // is enough, so a caption used in several places, such as Red, needs a single row.
    for (const QLabel* label : rig.window.findChildren<QLabel*>()) {
        found = found || label->text() == text;
    }
    // Titles of group boxes count as well, since a caption on screen can be either a label or a
    // box title.
    for (const QGroupBox* box : rig.window.findChildren<QGroupBox*>()) {
        found = found || box->title() == text;
    }
    QVERIFY2(found, qPrintable(text));
}

void TestWindowContents::controls_startWithTheirCaptionsAndContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    // The content is written in the form textOf() returns. A number in parentheses picks one
    // button of a group, counted from 0: Range_RB(0) is Standard and Range_RB(1) is Full. An empty
    // content means that the control starts blank.
    const std::pair<const char*, const char*> rows[] = {
        {"Record", "All"},
        {"Red_TF", ""},
        {"Gray_TF", ""},
        {"ColorWindow_BB", "Color Window"},
        {"ColorField_BB", "Color Field"},
        {"DefaultColor_PB", "Default Colors"},
        {"Window_BB", "Window"},
        {"Field_BB", "Field"},
        {"Checkerbd_BB", "Checkerboard"},
        {"InvCheckerbd_BB", "Inv Checkerboard"},
        {"WindowsBorder_PB", "Windows Border"},
        {"DefaultBorders_PB", "Default Borders"},
        {"GroupBox3", "User Values"},
        {"Label_8b", "8-bit  16-235 1-254 min-max"},
        {"Label_10b", "10-bit  64-940 4-1019 min-max"},
        {"GroupBox4", "Valid Range"},
        {"Range_RB(0)", "Standard"},
        {"Range_RB(1)", "Full"},
        {"RecordUser_PB", "User Patterns"},
        {"RecordAll_PB", "All Patterns"},
        {"Delete_PB", "Delete Line"},
        {"DeleteAll_PB", "Delete All"},
        {"SendPrev_PB", "Send Prev"},
        {"Send_PB", "Send"},
        {"SendNext_PB", "Send Next"},
        {"Red_x_1", "0.6800"},
        {"Red_y_1", "0.3200"},
        {"Green_x_1", "0.2650"},
        {"Blue_y_1", "0.0600"},
        {"White_x_1", "0.3127"},
        {"White_y_1", "0.3290"},
        {"MaxL_1", "1000"},
        {"MinL_1", "0.0050"},
        {"MaxCLL_1", "1000"},
        {"MaxFALL_1", "350"},
        {"Red_x_2", "0.7080"},
        {"Green_y_2", "0.7970"},
        {"Blue_x_2", "0.1310"},
        {"Blue_y_2", "0.0460"},
        {"MaxFALL_2", "350"},
        {"R2020_Primaries_1_PB", "Rec 2020"},
        {"DCIP3_Primaries_2_PB", "DCI-P3"},
        {"R709_Primaries_2_PB", "Rec 709"},
        {"EOTF_1_RB(2)", "ST 2084"},
        {"EOTF_2_RB(0)", "TG SDR"},
        {"GroupBox5", "HDR Modes"},
        {"HDR_RB(3)", "HLG"},
        {"Update_PB", "Update"},
        {"GroupBox9", "UHD/HD Color Space"},
        {"Color_Space(1)", "Rec 2020"},
        {"GroupBox10", "HDR / Rec 2020 Bit Depth"},
        {"HDR_BitDepth(1)", "Allow 8-bits"},
        {"ManualUSBOutBox", "Set USB Values independent of Output"},
        {"GroupBox13", "USB Values"},
        {"USBOut_RB(1)", "RGB-PC"},
        {"GroupBox11", "USB Bits"},
        {"USBRes_RB(0)", "8-Bit"},
        {"GroupBox14", "Valid Range"},
        {"USBRange_RB(1)", "Full"},
        {"GroupBox15", "Display"},
        {"DisplayBits_RB(0)", "USB Bits"},
        {"DisplayBits_RB(2)", "12-Bits"},
        {"QuickSetup_BB", "Quick Setup"},
        {"AnzGrayscale_BB", "Grayscale"},
        {"AnzColors_BB", "Colors"},
        {"testfield", ""},
        {"WarningLabel", ""},
        {"PortPopup", "none@none"},
        {"Connected_Text", "No"},
        {"BaudPopup", "9600|19200|38400|115200|230400@115200"},
        {"ConnectPB", "Reconnect After KVR-4100 Power Cycled"},
        {"IDPB", "ID #"},
        {"Model_PB", "Model"},
        {"Gen_Version_PB", "Gen Version"},
        {"Anz_Version_PB", "Anz Version"},
        {"TxText", ""},
        {"RxText", ""},
        {"Output_LBL", ""},
        {"Border_LBL", ""},
    };
    // The object name doubles as the row name, so no two rows should share it, or a failure could
    // not be traced to one control.
    for (const auto& [name, content] : rows) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(content);
    }
    QTest::newRow("DemoMessage")
        << "DemoMessage"
        << "Connect Generator output to Analyzer input through a Device Under Test or HDMI "
           "cable.\n\nSelect a User Color Pattern and position the Analyzer cursors over the "
           "color, or click the Quick Setup button to initialize demo.";
}

void TestWindowContents::controls_startWithTheirCaptionsAndContent() {
    QFETCH(QString, name);
    QFETCH(QString, content);
    WindowRig rig;
    rig.visitTabs();
    // Looked up as a plain QWidget, because the table mixes labels, fields, buttons, boxes and
    // popups; textOf() sorts out the kind. A name that is not found stops the row here, before
    // textOf() is called.
    auto* widget = rig.window.findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(textOf(widget), content);
}

void TestWindowContents::usbValuesGroup_startsDisabledWithItsButtons() {
    WindowRig rig;
    rig.visitTabs();
    QVERIFY(!rig.find<QGroupBox>("GroupBox13")->isEnabled());
    // The button group's own flag stays on while the box around it is off. The buttons are
    // disabled just the same, because Qt disables the children of a disabled widget.
    QVERIFY(rig.controller.analyzer.USBOut_RB.isEnabled());
    QVERIFY(!rig.find<QRadioButton>("USBOut_RB(0)")->isEnabled());
    // The choice is already made and visible, even though the user cannot change it yet.
    QVERIFY(rig.find<QRadioButton>("USBOut_RB(0)")->isChecked());
    // Enabling the box in the model is enough: the buttons become usable without any change to the
    // group's own flag.
    rig.controller.analyzer.GroupBox13.setEnabled(true);
    QVERIFY(rig.find<QRadioButton>("USBOut_RB(1)")->isEnabled());
}

void TestWindowContents::accessibleNames_comeFromCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    // Several fields share captions such as x or Max L, so their names also say which HDR set and
    // color they belong to: Red_x_1 is read as HDR10_1 Red x. The radio buttons for the value
    // modes have short names, Percent for one, without the range figures shown on screen.
    const std::pair<const char*, const char*> rows[] = {
        {"Red_TF", "Red"},
        {"Green_TF", "Green"},
        {"Blue_TF", "Blue"},
        {"Gray_TF", "Gray"},
        {"Red_x_1", "HDR10_1 Red x"},
        {"White_y_1", "HDR10_1 White y"},
        {"MaxL_1", "HDR10_1 Max L"},
        {"MaxFALL_2", "HDR10_2 Max FALL"},
        {"Green_y_2", "HDR10_2 Green y"},
        {"UserValuesRB(0)", "Percent"},
        {"UserValuesRB(1)", "8-bit"},
        {"UserValuesRB(2)", "10-bit"},
        {"TxText", "Command"},
        {"RxText", "Reply"},
        {"testfield", "Measured values"},
        {"PortPopup", "Serial Port"},
        {"BaudPopup", "Baud Rate"},
        {"Delete_PB", "Delete Line"},
        {"Range_RB(1)", "Full"},
        {"ManualUSBOutBox", "Set USB Values independent of Output"},
    };
    for (const auto& [name, accessibleName] : rows) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(accessibleName);
    }
}

void TestWindowContents::accessibleNames_comeFromCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    WindowRig rig;
    rig.visitTabs();
    auto* widget = rig.window.findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    // Popups take a separate path because the name reported by the interface can be the current
    // row instead of the caption. The name set on the widget is checked directly, and the link to
    // its label after it.
    if (qobject_cast<QComboBox*>(widget) != nullptr) {
        // Where pop-up lists are read by their current row, the label beside them names them.
        QCOMPARE(widget->accessibleName(), accessibleName);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        // relations() returns pairs of an interface and the kind of relation. Exactly one label
        // must be linked, and it must have a name of its own, or there would be nothing to read
        // out for the popup.
        const auto labels = face->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QVERIFY(!labels.first().first->text(QAccessible::Name).isEmpty());
        return;
    }
    QCOMPARE(accessible(widget, QAccessible::Name), accessibleName);
}

void TestWindowContents::statusValue_isDescribedByItsCaption_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The descriptions leave out the colon that captions such as Output: have on screen.
    // Border_LBL is described by the caption beside it, GS Windows, and not by a word from its
    // object name.
    const std::pair<const char*, const char*> rows[] = {
        {"Output_LBL", "Output"},         {"Format_LBL", "Format"},
        {"DeepColor_LBL", "Deep Color"},  {"Channels_LBL", "Channels"},
        {"Gray2Color_LBL", "Gray2Color"}, {"Group_LBL", "Group"},
        {"Pattern_LBL", "Pattern"},       {"Border_LBL", "GS Windows"},
        {"Connected_Text", "Connected"},  {"Record", "Record"},
        {"DemoMessage", "Analyzer Demo"}, {"WarningLabel", "Warning"},
    };
    for (const auto& [name, description] : rows) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(description);
    }
}

void TestWindowContents::statusValue_isDescribedByItsCaption() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    WindowRig rig;
    rig.visitTabs();
    auto* label = rig.window.findChild<QLabel*>(name);
    QVERIFY2(label != nullptr, qPrintable(name));
    // Read before the values change, so this checks the description the label has from the start.
    QCOMPARE(accessible(label, QAccessible::Description), description);
    // The value itself is what is read as the name, and it follows the text.
    rig.controller.state.Output_LBL.setText("RGB-PC");
    // The same three values are set whatever the row, which keeps the test free of cases. Rows for
    // other labels compare the text they already had.
    rig.controller.link.Connected_Text.setText("True");
    rig.controller.history.Record.setText("User Only");
    // For the Output_LBL row the name must now be RGB-PC, and for Record it must be User Only. A
    // fixed accessible name set on the label would hide the value and fail here.
    QCOMPARE(accessible(label, QAccessible::Name), label->text());
}

QTEST_MAIN(TestWindowContents)
#include "tst_window_contents.moc"
