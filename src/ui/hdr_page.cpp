#include "hdr_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "hdr/hdr_panel.h"
#include "hdr/hdr_tables.h"
#include "state/generator_state.h"
#include "widget_factory.h"
#include "window_texts.h"

namespace kvr {

namespace {

constexpr int kValueFieldWidth = 62;

// "Red_x" of set 1 is "Red_x_1"; the presets are "R2020_Primaries_1_PB".
QByteArray setName(const char* base, int set, const char* suffix = "") {
    return QByteArray(base) + '_' + QByteArray::number(set) + suffix;
}

QLineEdit* valueField(TextField& model, const QByteArray& name, const QString& accessibleName,
                      QLabel* label, const WidgetFactory& factory, QWidget* parent) {
    QLineEdit* field = factory.field(model, name.constData(), parent);
    field->setFixedWidth(kValueFieldWidth);
    field->setAccessibleName(accessibleName);
    if (label != nullptr) {
        label->setBuddy(field);
    }
    return field;
}

QWidget* metadataSet(HdrMetadataSet& set, int number, const WidgetFactory& factory,
                     QWidget* parent) {
    const QString setTitle = QString::fromLatin1(texts::kHdrSetNames[number - 1]);
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    grid->addWidget(factory.heading(texts::kHdrSetNames[number - 1], box), 0, 0, 1, 3);

    QLabel* x = factory.text(texts::kX, box);
    QLabel* y = factory.text(texts::kY, box);
    x->setAlignment(Qt::AlignCenter);
    y->setAlignment(Qt::AlignCenter);
    grid->addWidget(x, 1, 1);
    grid->addWidget(y, 1, 2);
    const struct {
        const char* caption;
        const char* base;
        TextField& x;
        TextField& y;
    } primaries[] = {{texts::kRed, "Red", set.Red_x, set.Red_y},
                     {texts::kGreen, "Green", set.Green_x, set.Green_y},
                     {texts::kBlue, "Blue", set.Blue_x, set.Blue_y},
                     {texts::kWhite, "White", set.White_x, set.White_y}};
    int row = 2;
    for (const auto& primary : primaries) {
        QLabel* caption = factory.text(primary.caption, box);
        grid->addWidget(caption, row, 0);
        const QString name = setTitle + u' ' + QString::fromLatin1(primary.caption);
        const QByteArray base(primary.base);
        grid->addWidget(valueField(primary.x, setName(base + "_x", number),
                                   name + QStringLiteral(" x"), caption, factory, box),
                        row, 1);
        grid->addWidget(valueField(primary.y, setName(base + "_y", number),
                                   name + QStringLiteral(" y"), nullptr, factory, box),
                        row, 2);
        ++row;
    }
    const struct {
        const char* caption;
        const char* base;
        TextField& model;
    } levels[] = {{kMaxLCaption.data(), "MaxL", set.MaxL},
                  {texts::kMinL, "MinL", set.MinL},
                  {kMaxCLLCaption.data(), "MaxCLL", set.MaxCLL},
                  {kMaxFALLCaption.data(), "MaxFALL", set.MaxFALL}};
    for (const auto& level : levels) {
        QLabel* caption = factory.text(level.caption, box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(
            valueField(level.model, setName(level.base, number),
                       setTitle + u' ' + QString::fromLatin1(level.caption), caption, factory, box),
            row, 1);
        grid->addWidget(factory.text(texts::kLuminanceUnit, box), row, 2);
        ++row;
    }

    grid->addWidget(factory.text(texts::kPrimaryPresets, box), row++, 0, 1, 3);
    auto* presets = new QHBoxLayout;
    presets->addWidget(factory.button(set.R2020_Primaries,
                                      setName("R2020_Primaries", number, "_PB").constData(), box));
    presets->addWidget(factory.button(set.DCIP3_Primaries,
                                      setName("DCIP3_Primaries", number, "_PB").constData(), box));
    presets->addWidget(factory.button(set.R709_Primaries,
                                      setName("R709_Primaries", number, "_PB").constData(), box));
    grid->addLayout(presets, row++, 0, 1, 3);

    // The heading takes two lines, which a group box title cannot.
    QGroupBox* eotf = factory.group("", box);
    eotf->setObjectName(number == 1 ? QStringLiteral("GroupBox8") : QStringLiteral("GroupBox7"));
    eotf->setAccessibleName(QString::fromLatin1(texts::kEotfHeading).replace(u'\n', u' '));
    auto* eotfColumn = new QVBoxLayout(eotf);
    eotfColumn->setSpacing(2);
    eotfColumn->addWidget(factory.text(texts::kEotfHeading, eotf));
    auto* eotfButtons = new QHBoxLayout;
    const std::vector<QRadioButton*> buttons = factory.radios(set.EOTF_RB, eotf);
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        buttons[i]->setObjectName(QStringLiteral("EOTF_%1_RB(%2)").arg(number).arg(i));
        eotfButtons->addWidget(buttons[i]);
    }
    eotfColumn->addLayout(eotfButtons);
    grid->addWidget(eotf, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    return box;
}

QGroupBox* radioBox(const char* title, const char* name, RadioGroup& model,
                    const WidgetFactory& factory, QWidget* parent) {
    QGroupBox* box = factory.group(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(2);
    for (QRadioButton* button : factory.radios(model, box)) {
        column->addWidget(button);
    }
    return box;
}

QWidget* modeChoices(HdrPanel& panel, GeneratorState& state, const WidgetFactory& factory,
                     QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);

    QGroupBox* modes = radioBox(texts::kHdrModes, "GroupBox5", state.HDR_RB, factory, box);
    auto* update = new QHBoxLayout;
    update->addWidget(factory.button(panel.Update_PB, "Update_PB", modes));
    update->addWidget(factory.text(texts::kUpdateHint, modes), 1);
    qobject_cast<QVBoxLayout*>(modes->layout())->addLayout(update);
    column->addWidget(modes);
    column->addWidget(radioBox(texts::kColorSpace, "GroupBox9", state.Color_Space, factory, box));
    column->addWidget(
        radioBox(texts::kHdrBitDepth, "GroupBox10", state.HDR_BitDepth, factory, box));
    column->addStretch(1);
    return box;
}

}  // namespace

QWidget* buildHdrPage(HdrPanel& panel, GeneratorState& state, const WidgetFactory& factory) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("HdrTab"));
    auto* columns = new QHBoxLayout(page);
    columns->setSpacing(18);
    columns->addWidget(metadataSet(panel.set1, 1, factory, page));
    columns->addWidget(metadataSet(panel.set2, 2, factory, page));
    columns->addWidget(modeChoices(panel, state, factory, page), 1);
    return page;
}

}  // namespace kvr
