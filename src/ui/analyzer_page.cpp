#include "analyzer_page.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "accessibility.h"
#include "analyzer/analyzer_panel.h"
#include "analyzer/result_files.h"
#include "analyzer/result_table.h"
#include "analyzer/run_results.h"
#include "list_box_view.h"
#include "own_background.h"
#include "run_chart_view.h"
#include "widget_factory.h"
#include "window_texts.h"

namespace kvr {

namespace {

constexpr int kWarningPointSize = 14;
constexpr QColor kWarningColour(0xFF, 0x33, 0x66);
// The table's ten columns and its frame; the chart takes the rest of the tab's width.
constexpr int kLabelColumnWidth = 64;
constexpr int kValueColumnWidth = 45;
constexpr int kTableWidth = kLabelColumnWidth + 9 * kValueColumnWidth + 4;
// Each block's name in the first heading row spans its three columns.
constexpr int kBlockColumns[] = {1, kFirstMeasuredColumn, kFirstDeltaColumn};

void spanBlockNames(QTableView* table) {
    if (table->model()->rowCount() == 0) {
        return;
    }
    for (const int column : kBlockColumns) {
        if (table->columnSpan(0, column) != 3) {
            table->setSpan(0, column, 1, 3);
        }
    }
}
constexpr int kChartWidth = 270;

QGroupBox* radioBox(QGroupBox* box, RadioGroup& model, const WidgetFactory& factory) {
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 4);
    for (QRadioButton* button : factory.radios(model, box)) {
        row->addWidget(button);
    }
    row->addStretch(1);
    return box;
}

// The settings in two columns of group boxes under the check box, so that the result table below
// can take the whole width of the tab.
QWidget* settings(AnalyzerPanel& panel, const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    grid->addWidget(factory.checkBox(panel.ManualUSBOutBox, "ManualUSBOutBox", box), 0, 0, 1, 2);
    grid->addWidget(
        radioBox(factory.groupBox(panel.GroupBox13, "GroupBox13", box), panel.USBOut_RB, factory),
        1, 0);
    QGroupBox* usbBits = factory.group(texts::kUsbBits, box);
    usbBits->setObjectName(QStringLiteral("GroupBox11"));
    grid->addWidget(radioBox(usbBits, panel.USBRes_RB, factory), 1, 1);
    grid->addWidget(
        radioBox(factory.groupBox(panel.GroupBox14, "GroupBox14", box), panel.USBRange_RB, factory),
        2, 0);
    QGroupBox* display = factory.group(texts::kDisplay, box);
    display->setObjectName(QStringLiteral("GroupBox15"));
    grid->addWidget(radioBox(display, panel.DisplayBits_RB, factory), 2, 1);
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 5);
    return box;
}

ListBoxView::Options resultColumns() {
    ListBoxView::Options options;
    // A label column, then columns of short numbers; the last column takes what is left.
    options.columns.push_back({});
    for (int c = 1; c < kResultTableColumns; ++c) {
        options.columns.push_back({QString(), Qt::AlignCenter});
    }
    // Narrow enough to leave the chart beside the table room to be read.
    options.columnWidths.assign(kResultTableColumns - 1, kValueColumnWidth);
    options.columnWidths.front() = kLabelColumnWidth;
    options.showHeadings = false;
    // A run fills the table step by step while the testfield is repainted at each step.
    options.paintChangesAtNextTurn = true;
    return options;
}

QWidget* demo(AnalyzerPanel& panel, const WidgetFactory& factory, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(factory.heading(texts::kAnalyzerDemo, box));
    QLabel* message = factory.label(panel.DemoMessage, "DemoMessage", box);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setMinimumHeight(6 * message->fontMetrics().lineSpacing());
    describeValue(message, QString::fromLatin1(texts::kAnalyzerDemo));
    column->addWidget(message, 1);
    return box;
}

QLayout* runs(AnalyzerPanel& panel, const WidgetFactory& factory, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(factory.button(panel.QuickSetup_BB, "QuickSetup_BB", parent));
    row->addWidget(factory.button(panel.AnzGrayscale_BB, "AnzGrayscale_BB", parent));
    row->addWidget(factory.button(panel.AnzColors_BB, "AnzColors_BB", parent));
    QLineEdit* measured = factory.field(panel.testfield, "testfield", parent);
    measured->setAccessibleName(QString::fromLatin1(texts::kMeasuredName));
    paintOwnBackground(measured);
    row->addWidget(measured, 1);
    row->addWidget(factory.button(panel.ExportResults_BB, "ExportResults_BB", parent));
    return row;
}

}  // namespace

QWidget* buildAnalyzerPage(AnalyzerPanel& panel, RunResults& results, ResultFiles& files,
                           const WidgetFactory& factory) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AnalyzerTab"));
    auto* rows = new QVBoxLayout(page);
    rows->setSpacing(6);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(16);
    halves->addWidget(settings(panel, factory, page), 11);
    halves->addWidget(demo(panel, factory, page), 9);
    rows->addLayout(halves);
    rows->addLayout(runs(panel, factory, page));

    auto* beside = new QSplitter(Qt::Horizontal, page);
    beside->setObjectName(QStringLiteral("ResultSplitter"));
    beside->setChildrenCollapsible(false);
    auto* table = new ListBoxView(panel.TLB, resultColumns(), beside);
    table->setObjectName(QStringLiteral("TLB"));
    table->setAccessibleName(QString::fromLatin1(texts::kResultListName));
    // Every column as wide as the others, the last too: the chart takes what is left.
    table->horizontalHeader()->setStretchLastSection(false);
    table->setColumnWidth(kResultTableColumns - 1, kValueColumnWidth);
    // Every run builds the table anew, and the spans go with its rows.
    spanBlockNames(table);
    QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, table,
                     [table] { spanBlockNames(table); });
    QObject::connect(table->model(), &QAbstractItemModel::modelReset, table,
                     [table] { spanBlockNames(table); });
    auto* chart = new RunChartView(results, beside);
    chart->setObjectName(QStringLiteral("RunChartView"));
    chart->addToTopRow(factory.button(panel.SaveChart_BB, "SaveChart_BB", chart));
    files.setChartPicture([chart = QPointer<RunChartView>(chart)] {
        return chart.isNull() ? std::string() : chart->png();
    });
    beside->addWidget(table);
    beside->addWidget(chart);
    beside->setStretchFactor(0, 3);
    beside->setStretchFactor(1, 2);
    beside->setSizes({kTableWidth, kChartWidth});
    rows->addWidget(beside, 1);

    QLabel* warning = factory.label(panel.WarningLabel, "WarningLabel", page);
    describeValue(warning, QStringLiteral("Warning"));
    // The only text this label ever shows is the warning, always in the warning's red bold type;
    // while it is empty the type does not show. Its 14-point size is that of the 72-dpi screens
    // the warning was laid out for, so that it fits across the tab on one line.
    QFont type = warning->font();
    type.setPixelSize(kWarningPointSize);
    type.setBold(true);
    warning->setFont(type);
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, kWarningColour);
    warning->setPalette(red);
    warning->setFixedHeight(warning->fontMetrics().lineSpacing() + 4);
    rows->addWidget(warning);
    return page;
}

}  // namespace kvr
