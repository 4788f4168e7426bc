/*
 * Lays out the HDR page as three columns: two metadata sets built by the same class, then the mode
 * choices. Each control is made by the widget factory from a model object in the panel or the
 * generator state, which ties the view to its model. MetadataSetColumn fills a three-column grid
 * from top to bottom, with m_row as the shared position that each step moves on. The column
 * objects last only while building; the widgets they create belong to the page.
 */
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
    // A label has a single buddy, so where two fields share a caption only the first passes it and
    // the second passes null.
    if (label != nullptr) {
        label->setBuddy(field);
    }
    return field;
}

// One metadata set as a column of rows: caption, then x and y (or value and unit).
class MetadataSetColumn {
public:
    // number counts from 1 and picks the title at number - 1. m_grid is created on m_box, so m_box
    // must stay declared before it: members are initialised in order of declaration.
    MetadataSetColumn(HdrMetadataSet& set, int number, const WidgetFactory& factory,
                      QWidget* parent)
        : m_set(set),
          m_number(number),
          m_title(QString::fromLatin1(texts::kHdrSetNames[number - 1])),
          m_factory(factory),
          m_box(new QWidget(parent)),
          m_grid(new QGridLayout(m_box)) {
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setVerticalSpacing(3);
    }

    // In this order the rows are also the keyboard's tab order.
    QWidget* build() {
        addHeading();
        addPrimaries();
        addLuminances();
        addPresets();
        // eotfChoices must leave m_row alone, because the order in which the arguments of a call
        // are evaluated is not fixed.
        m_grid->addWidget(eotfChoices(), m_row++, 0, 1, 3);
        // m_row is now 13, an empty row that takes all spare height and keeps the filled rows
        // together at the top.
        m_grid->setRowStretch(m_row, 1);
        return m_box;
    }

private:
    void addHeading() {
        m_grid->addWidget(m_factory.heading(texts::kHdrSetNames[m_number - 1], m_box), m_row++, 0,
                          1, 3);
        // Column 0 stays empty in this row, as the captions of the rows below stand there.
        QLabel* x = m_factory.text(texts::kX, m_box);
        QLabel* y = m_factory.text(texts::kY, m_box);
        x->setAlignment(Qt::AlignCenter);
        y->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(x, m_row, 1);
        m_grid->addWidget(y, m_row, 2);
        ++m_row;
    }

    void addPrimaries() {
        // The table holds references to the set's own fields, so each widget is bound to the model
        // itself and not to a copy.
        const struct {
            const char* caption;
            const char* base;
            TextField& x;
            TextField& y;
        } primaries[] = {{texts::kRed, "Red", m_set.Red_x, m_set.Red_y},
                         {texts::kGreen, "Green", m_set.Green_x, m_set.Green_y},
                         {texts::kBlue, "Blue", m_set.Blue_x, m_set.Blue_y},
                         {texts::kWhite, "White", m_set.White_x, m_set.White_y}};
        for (const auto& primary : primaries) {
            QLabel* caption = m_factory.text(primary.caption, m_box);
            m_grid->addWidget(caption, m_row, 0);
            // Both sets use the same captions, so the accessible name begins with the set's title
            // to tell their fields apart.
            const QString name = m_title + u' ' + QString::fromLatin1(primary.caption);
            const QByteArray base(primary.base);
            // The x field is created before the y field in a statement of its own; creation order
            // is what gives the tab order from left to right.
            m_grid->addWidget(valueField(primary.x, setName(base + "_x", m_number),
                                         name + QStringLiteral(" x"), caption, m_factory, m_box),
                              m_row, 1);
            m_grid->addWidget(valueField(primary.y, setName(base + "_y", m_number),
                                         name + QStringLiteral(" y"), nullptr, m_factory, m_box),
                              m_row, 2);
            ++m_row;
        }
    }

    void addLuminances() {
        // The captions are read as C strings, so those passed by data() have to end in a null
        // character.
        const struct {
            const char* caption;
            const char* base;
            TextField& model;
        } levels[] = {{kMaxLCaption.data(), "MaxL", m_set.MaxL},
                      {texts::kMinL, "MinL", m_set.MinL},
                      {kMaxCLLCaption.data(), "MaxCLL", m_set.MaxCLL},
                      {kMaxFALLCaption.data(), "MaxFALL", m_set.MaxFALL}};
        for (const auto& level : levels) {
            QLabel* caption = m_factory.text(level.caption, m_box);
            m_grid->addWidget(caption, m_row, 0);
            m_grid->addWidget(valueField(level.model, setName(level.base, m_number),
                                         m_title + u' ' + QString::fromLatin1(level.caption),
                                         caption, m_factory, m_box),
                              m_row, 1);
            m_grid->addWidget(m_factory.text(texts::kLuminanceUnit, m_box), m_row, 2);
            ++m_row;
        }
    }

    void addPresets() {
        m_grid->addWidget(m_factory.text(texts::kPrimaryPresets, m_box), m_row++, 0, 1, 3);
        // The three buttons get a layout of their own across the whole grid, so that they need not
        // line up with the caption and value columns.
        auto* presets = new QHBoxLayout;
        const struct {
            PushButton& button;
            const char* base;
        } buttons[] = {{m_set.R2020_Primaries, "R2020_Primaries"},
                       {m_set.DCIP3_Primaries, "DCIP3_Primaries"},
                       {m_set.R709_Primaries, "R709_Primaries"}};
        for (const auto& preset : buttons) {
            // The temporary name lives until the end of the full statement, so the pointer from
            // constData() holds during the call to button.
            presets->addWidget(m_factory.button(
                preset.button, setName(preset.base, m_number, "_PB").constData(), m_box));
        }
        m_grid->addLayout(presets, m_row++, 0, 1, 3);
    }

    // The heading takes two lines, which a group box title cannot.
    QGroupBox* eotfChoices() {
        QGroupBox* eotf = m_factory.group("", m_box);
        // The numbers run against the set order: set 1 has GroupBox8 and set 2 has GroupBox7.
        eotf->setObjectName(m_number == 1 ? QStringLiteral("GroupBox8")
                                          : QStringLiteral("GroupBox7"));
        // The line break in the heading becomes a space so that the accessible name is one line.
        eotf->setAccessibleName(QString::fromLatin1(texts::kEotfHeading).replace(u'\n', u' '));
        auto* column = new QVBoxLayout(eotf);
        column->setSpacing(2);
        column->addWidget(m_factory.text(texts::kEotfHeading, eotf));
        auto* row = new QHBoxLayout;
        const std::vector<QRadioButton*> buttons = m_factory.radios(m_set.EOTF_RB, eotf);
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            // The index counts from 0, so the first button of set 2 is named "EOTF_2_RB(0)".
            buttons[i]->setObjectName(QStringLiteral("EOTF_%1_RB(%2)").arg(m_number).arg(i));
            row->addWidget(buttons[i]);
        }
        column->addLayout(row);
        return eotf;
    }

    HdrMetadataSet& m_set;
    const int m_number;
    const QString m_title;
    const WidgetFactory& m_factory;
    QWidget* m_box;
    QGridLayout* m_grid;
    // The next free grid row. Each add step places its widgets here and leaves it one past the
    // last row it used.
    int m_row = 0;
};

// Stacks one button for each choice of the group. The box's layout must remain a QVBoxLayout,
// because modeChoices casts it to that type to add a row.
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
    // Added after the radio buttons, so the update row stands below them. The cast result is used
    // without a test and relies on the layout that radioBox sets.
    qobject_cast<QVBoxLayout*>(modes->layout())->addLayout(update);
    column->addWidget(modes);
    column->addWidget(radioBox(texts::kColorSpace, "GroupBox9", state.Color_Space, factory, box));
    column->addWidget(
        radioBox(texts::kHdrBitDepth, "GroupBox10", state.HDR_BitDepth, factory, box));
    // The stretch takes the spare height, so the three boxes keep together at the top.
    column->addStretch(1);
    return box;
}

}  // namespace

QWidget* buildHdrPage(HdrPanel& panel, GeneratorState& state, const WidgetFactory& factory) {
    // Created without a parent: the caller has to put the page into a widget that will own it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("HdrTab"));
    auto* columns = new QHBoxLayout(page);
    columns->setSpacing(18);
    // The builder is a temporary that ends with this statement. The widget it returns remains, as
    // a child of page.
    columns->addWidget(MetadataSetColumn(panel.set1, 1, factory, page).build());
    columns->addWidget(MetadataSetColumn(panel.set2, 2, factory, page).build());
    // Only this column has a stretch factor, so it takes the extra width when the window grows.
    columns->addWidget(modeChoices(panel, state, factory, page), 1);
    return page;
}

}  // namespace kvr
