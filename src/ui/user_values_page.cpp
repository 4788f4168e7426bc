/*
 * Builds a page whose left half stacks the level fields with their pattern buttons over the value
 * mode and range choices, and whose right half is the history box. The factory makes the controls
 * and binds them to the members of UserLevelsPanel, so no value is read or checked here. The panel
 * and the history list are taken by reference and must outlive the page. The level part is one
 * four-column grid with fixed row numbers, so moving one group means checking the rows the others
 * span.
 */
#include "user_values_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accessibility.h"
#include "history_box.h"
#include "userlevels/user_levels_panel.h"
#include "widget_factory.h"
#include "window_texts.h"

namespace kvr {

namespace {

constexpr int kLevelFieldWidth = 48;

// The label must exist before the field, because it is tied to the field here; the caller still
// has to place both in its grid.
QLineEdit* levelField(TextField& model, const char* name, QLabel* label,
                      const WidgetFactory& factory, QWidget* parent) {
    QLineEdit* field = factory.field(model, name, parent);
    field->setFixedWidth(kLevelFieldWidth);
    field->setAlignment(Qt::AlignCenter);
    labelField(label, field);
    return field;
}

QWidget* userPatterns(UserLevelsPanel& panel, const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);

    grid->addWidget(factory.heading(texts::kUserPatterns, box), 0, 0, 1, 4);

    // Colour levels: captions above their fields, buttons to the right.
    const struct {
        const char* caption;
        TextField& model;
        const char* name;
    } colours[] = {{texts::kRed, panel.Red_TF, "Red_TF"},
                   {texts::kGreen, panel.Green_TF, "Green_TF"},
                   {texts::kBlue, panel.Blue_TF, "Blue_TF"}};
    // The index is also the grid column: red goes to column 0, green to 1 and blue to 2, with the
    // caption in row 1 and the field in row 2. Column 3 is left for the buttons.
    for (int c = 0; c < 3; ++c) {
        QLabel* caption = factory.text(colours[c].caption, box);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 1, c);
        grid->addWidget(levelField(colours[c].model, colours[c].name, caption, factory, box), 2, c);
    }
    auto* colourButtons = new QVBoxLayout;
    colourButtons->addWidget(factory.button(panel.ColorWindow_BB, "ColorWindow_BB", box));
    colourButtons->addWidget(factory.button(panel.ColorField_BB, "ColorField_BB", box));
    colourButtons->addWidget(factory.button(panel.DefaultColor_PB, "DefaultColor_PB", box));
    // Starts at row 1 and spans three rows, so it covers rows 1 to 3 beside the captions and
    // fields; the grey buttons can start at row 4 without overlapping.
    grid->addLayout(colourButtons, 1, 3, 3, 1);

    // Grey level.
    QLabel* grayCaption = factory.text(texts::kGray, box);
    grayCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(grayCaption, 5, 1);
    grid->addWidget(levelField(panel.Gray_TF, "Gray_TF", grayCaption, factory, box), 5, 2);
    auto* grayButtons = new QGridLayout;
    grayButtons->addWidget(factory.button(panel.Window_BB, "Window_BB", box), 0, 0);
    grayButtons->addWidget(factory.button(panel.Field_BB, "Field_BB", box), 0, 1);
    grayButtons->addWidget(factory.button(panel.Checkerbd_BB, "Checkerbd_BB", box), 1, 0);
    grayButtons->addWidget(factory.button(panel.InvCheckerbd_BB, "InvCheckerbd_BB", box), 1, 1);
    // Spans rows 4 to 6, which puts the grey caption and field, in row 5, level with the middle of
    // the two button rows.
    grid->addLayout(grayButtons, 4, 3, 3, 1);

    auto* borderButtons = new QHBoxLayout;
    borderButtons->addWidget(factory.button(panel.WindowsBorder_PB, "WindowsBorder_PB", box));
    borderButtons->addWidget(factory.button(panel.DefaultBorders_PB, "DefaultBorders_PB", box));
    grid->addLayout(borderButtons, 7, 0, 1, 4);
    // The level fields have a fixed width, so the spare width goes to the button column.
    grid->setColumnStretch(3, 1);
    return box;
}

QGroupBox* userValueModes(UserLevelsPanel& panel, const WidgetFactory& factory, QWidget* parent) {
    QGroupBox* box = factory.group(texts::kUserValues, parent);
    box->setObjectName(QStringLiteral("GroupBox3"));
    auto* column = new QVBoxLayout(box);

    auto* modes = new QHBoxLayout;
    const std::vector<QRadioButton*> buttons = factory.radios(panel.UserValuesRB, box);
    // One label for each mode, in the order of the radio buttons. The first has a fixed text; the
    // other two are bound to the panel, so their texts can change with the model.
    QLabel* modeLabels[] = {factory.text(texts::kPercentLabel, box),
                            factory.label(panel.Label_8b, "Label_8b", box),
                            factory.label(panel.Label_10b, "Label_10b", box)};
    // Buttons, labels and accessible names are matched by index alone, so UserValuesRB needs at
    // least three options, in the same order as the other two lists.
    for (int i = 0; i < 3; ++i) {
        // The buttons have no captions of their own; the labels beside them say which mode.
        buttons[i]->setAccessibleName(QString::fromLatin1(texts::kUserValueModeNames[i]));
        modeLabels[i]->setWordWrap(true);
        modeLabels[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        modeLabels[i]->setMinimumWidth(64);
        modes->addWidget(buttons[i], 0, Qt::AlignTop);
        modes->addWidget(modeLabels[i], 1);
    }
    column->addLayout(modes);

    QGroupBox* range = factory.groupBox(panel.GroupBox4, "GroupBox4", box);
    auto* rangeRow = new QHBoxLayout(range);
    // These buttons get the inner box as their parent. Qt's radio buttons exclude each other among
    // siblings by default, so choosing a range leaves the mode above it selected.
    for (QRadioButton* button : factory.radios(panel.Range_RB, range)) {
        rangeRow->addWidget(button);
    }
    rangeRow->addStretch(1);
    column->addWidget(range);
    return box;
}

}  // namespace

QWidget* buildUserValuesPage(UserLevelsPanel& panel, HistoryList& history,
                             const WidgetFactory& factory) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("UserValuesTab"));
    auto* halves = new QHBoxLayout(page);
    halves->setSpacing(16);

    auto* left = new QVBoxLayout;
    left->addWidget(userPatterns(panel, factory, page));
    // The stretch between the two parts holds the patterns at the top and the value modes at the
    // bottom, whatever the page's height.
    left->addStretch(1);
    left->addWidget(userValueModes(panel, factory, page));
    halves->addLayout(left, 1);
    halves->addWidget(buildHistoryBox(history, factory, page), 1);
    return page;
}

}  // namespace kvr
