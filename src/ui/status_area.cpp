#include "status_area.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accessibility.h"
#include "widget_factory.h"
#include "widget_subscriptions.h"

namespace kvr {

namespace {

constexpr int kBoxWidth = 390;
constexpr int kBoxHeight = 78;
constexpr const char* kWidestShortValue = "CbCr Only ";
constexpr const char* kCalibrationCaption = "Calibration:";
constexpr const char* kCheckCaption = "Check:";

struct StatusRow {
    const char* caption;
    Label GeneratorState::*label;
    const char* name;
    int row;
    int column;  // pairs of caption and value
};

// The left box holds the output settings in two columns, so that five lines fit its height.
constexpr StatusRow kOutputRows[] = {
    {"Output:", &GeneratorState::Output_LBL, "Output_LBL", 0, 0},
    {"Format:", &GeneratorState::Format_LBL, "Format_LBL", 1, 0},
    {"Deep Color:", &GeneratorState::DeepColor_LBL, "DeepColor_LBL", 2, 0},
    {"Channels:", &GeneratorState::Channels_LBL, "Channels_LBL", 0, 1},
    {"Gray2Color:", &GeneratorState::Gray2Color_LBL, "Gray2Color_LBL", 1, 1},
};
constexpr StatusRow kPatternRows[] = {
    {"Group:", &GeneratorState::Group_LBL, "Group_LBL", 0, 0},
    {"Pattern:", &GeneratorState::Pattern_LBL, "Pattern_LBL", 1, 0},
    {"GS Windows:", &GeneratorState::Border_LBL, "Border_LBL", 2, 0},
};

template <std::size_t N>
QGroupBox* statusBox(const char* name, const StatusRow (&rows)[N], GeneratorState& state,
                     const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedSize(kBoxWidth, kBoxHeight);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int columns = 0;
    for (const auto& row : rows) {
        QLabel* caption = factory.text(row.caption, box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* value = factory.label(state.*row.label, row.name, box);
        describeValue(value, caption->text());
        grid->addWidget(caption, row.row, 2 * row.column);
        grid->addWidget(value, row.row, 2 * row.column + 1);
        columns = std::max(columns, 2 * row.column + 2);
    }
    // The first value column takes the room the format names need; the values of the second
    // pair are short ("CbCr Only", "Magenta").
    grid->setColumnStretch(1, 1);
    if (columns > 2) {
        grid->setColumnMinimumWidth(3, box->fontMetrics().horizontalAdvance(kWidestShortValue));
    }
    grid->setRowStretch(3, 1);
    return box;
}

// One caption and its value across the area, both shown only while the value's model is visible.
void addLine(QVBoxLayout* column, const char* captionText, Label& line, const char* name,
             const WidgetFactory& factory, QWidget* area) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(10, 0, 10, 0);
    QLabel* caption = factory.text(captionText, area);
    QLabel* value = factory.label(line, name, area);
    describeValue(value, caption->text());
    // A long reason must not widen the fixed-size window; the whole text stays in the tooltip.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto mirror = [caption, value, &line] {
        caption->setVisible(line.isVisible());
        value->setToolTip(value->text());
    };
    caption->setVisible(line.isVisible());
    keepWhileAlive(caption, line.changed.connect(mirror));
    row->addWidget(caption);
    row->addWidget(value, 1);
    column->addLayout(row);
}

}  // namespace

QWidget* buildStatusArea(GeneratorState& state, CalibrationPanel& calibration,
                         const WidgetFactory& factory, QWidget* parent) {
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout();
    row->addWidget(statusBox("GroupBox2", kOutputRows, state, factory, area));
    row->addStretch(1);
    row->addWidget(statusBox("GroupBox1", kPatternRows, state, factory, area));
    column->addLayout(row);

    addLine(column, kCalibrationCaption, calibration.Calibration_LBL, "Calibration_LBL", factory,
            area);
    addLine(column, kCheckCaption, calibration.Check_LBL, "Check_LBL", factory, area);
    return area;
}

}  // namespace kvr
