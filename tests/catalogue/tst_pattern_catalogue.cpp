// The pattern vocabulary: every item of the nine Pattern submenus sends its lines and records its
// history name, every history name leads back to its one item, and the tables have their sizes.
#include <set>
#include <string>

#include <QStringList>
#include <QtTest>

#include "catalogue/pattern_catalogue.h"
#include "patterns/pattern_rig.h"
#include "support/qt_text.h"

using namespace kvr;
using namespace kvr::test;

namespace {

// Typed from the menus, independently of the catalogue's own tables.
struct ArrayFacts {
    const char* arrayName;
    const char* groupName;
    // A line sent ahead of the item's own command; "" marks a submenu that sends no such line. It
    // must never be null, because the data function reads its first character.
    const char* rangeCommand;
    int size;
};
// Indexed by the numeric value of PatternArray, so the rows must stand in the order of that enum.
// A row left out would not fail to compile: the last entry would be zeroed, with null names and
// size 0.
constexpr ArrayFacts kFacts[kPatternArrayCount] = {
    {"Color75", "Color 75", "", 16},
    {"Color100", "Color 100", "", 16},
    {"Special", "Special", "", 13},
    {"CMB", "Color Pixel Multiburst", "", 14},
    {"PLUGE", "PLUGE", "", 12},
    {"Grayscale10", "Grayscale 0%-10%", "LowGS", 14},
    {"Grayscale100", "Grayscale 0%-100%", "NormalGS", 14},
    {"Grayscale109", "Grayscale 100%-109%", "HighGS", 14},
    {"Grayfield", "Grayfield", "", 15},
};

// No range check: the array must be one of the kPatternArrayCount values, or the read runs past
// kFacts.
const ArrayFacts& factsOf(PatternArray array) {
    return kFacts[static_cast<int>(array)];
}

// Streams the cells in the order the columns were added. The array travels as an int, matching its
// column, so the enum needs no metatype.
void addRow(const char* name, PatternArray array, int index, const QStringList& lines,
            const QString& historyName, const QString& caption) {
    QTest::newRow(name) << int(array) << index << lines << historyName << caption;
}

}  // namespace

class TestPatternCatalogue : public QObject {
    Q_OBJECT

private slots:
    void choosing_sendsItsLinesAndRecordsItsName_data();
    // Runs once per row, each with its own rig, so the transcript and history hold what this one
    // choice did and nothing from the row before.
    void choosing_sendsItsLinesAndRecordsItsName();
    void historyNames_leadBackToTheirOneItem();
    void tables_haveTheMenuSizes();
    void captions_keepTheirExactText();
};

void TestPatternCatalogue::choosing_sendsItsLinesAndRecordsItsName_data() {
    QTest::addColumn<int>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("historyName");
    QTest::addColumn<QString>("caption");

    // Rows typed from the menus.
    using A = PatternArray;
    // GS10 is sent from all three Grayscale submenus; the line before it tells them apart, and so
    // do the history names. A catalogue that mixed up the ranges would fail on the first line
    // here.
    addRow("typed: Grayscale10(3) 1% window", A::Grayscale10, 3, {"LowGS", "GS10"}, "GSLWindow1",
           "1% Window");
    addRow("typed: Grayscale100(3) 10% window", A::Grayscale100, 3, {"NormalGS", "GS10"},
           "GSWindow10", "10% Window");
    addRow("typed: Grayscale109(3) 100.9% window", A::Grayscale109, 3, {"HighGS", "GS10"},
           "GSHWindow100.9", "100.9% Window");
    addRow("typed: Grayscale100(7) 50% window", A::Grayscale100, 7, {"NormalGS", "GS50"},
           "GSWindow50", "50% Window");
    addRow("typed: Grayfield(2) quarter-step 50% field", A::Grayfield, 2, {"GF50a"}, "GrayField50a",
           "50% Field");
    addRow("typed: Grayfield(8) tenth-step 50% field", A::Grayfield, 8, {"GF50"}, "GrayField50",
           "50% Field");
    addRow("typed: Special(10) user checkerboard, no level", A::Special, 10, {"UCheckerBd"},
           "UCheckerBoard", "User Checkerboard");
    addRow("typed: Color75(1) colorbars", A::Color75, 1, {"CB75"}, "ColorBars75", "75% Colorbars");

    // Every item of every array, so that no item is routed to a neighbour's words.
    for (const auto& group : patternCatalogue()) {
        // The group's position in the catalogue is its PatternArray value, worked out from its
        // address. That needs the loop to bind by reference: with a copy the subtraction would
        // mean nothing.
        const auto array = static_cast<PatternArray>(&group - patternCatalogue().data());
        for (int i = 0; i < group.count(); ++i) {
            QStringList lines;
            if (*factsOf(array).rangeCommand != '\0') {
                lines.append(factsOf(array).rangeCommand);
            }
            // Commands, history names and captions come from the catalogue itself here, so these
            // rows check the routing from item to words. A wrong word in the tables is caught by
            // the typed rows above.
            lines.append(qs(group.commands[i]));
            const QByteArray name = QString("%1(%2)").arg(factsOf(array).arrayName).arg(i).toUtf8();
            addRow(name.constData(), array, i, lines, qs(group.historyNames[i]),
                   qs(group.captions[i]));
        }
    }
}

void TestPatternCatalogue::choosing_sendsItsLinesAndRecordsItsName() {
    QFETCH(int, array);
    QFETCH(int, index);
    QFETCH(QStringList, lines);
    QFETCH(QString, historyName);
    QFETCH(QString, caption);

    PatternRig rig;
    const auto patternArray = static_cast<PatternArray>(array);
    rig.state.pattern(patternArray).trigger(index);

    // Compares the whole transcript, so an extra line, a missing one or a swapped order fails.
    // Grayscale10(3) must give exactly LowGS, then GS10.
    QCOMPARE(rig.transcript(), lines);
    QCOMPARE(rig.history.User_LB.rowCount(), 1);
    QCOMPARE(rig.historyRow(0), (QStringList{historyName, "", "", "", ""}));
    QCOMPARE(textOf(rig.state.Group_LBL), QString(factsOf(patternArray).groupName));
    QCOMPARE(textOf(rig.state.Pattern_LBL), caption);
    // The list holds one entry, so a second item left marked in any submenu fails as well.
    QCOMPARE(rig.markedPatterns(),
             QStringList{QString("%1(%2)").arg(factsOf(patternArray).arrayName).arg(index)});
}

void TestPatternCatalogue::historyNames_leadBackToTheirOneItem() {
    std::set<std::string_view> names;
    int total = 0;
    for (const auto& group : patternCatalogue()) {
        const auto array = static_cast<PatternArray>(&group - patternCatalogue().data());
        for (int i = 0; i < group.count(); ++i) {
            const auto name = group.historyNames[i];
            const auto found = findHistoryName(name);
            QVERIFY2(found.has_value(), qPrintable(qs(name)));
            QCOMPARE(int(found->array), int(array));
            QCOMPARE(found->index, i);
            names.insert(name);
            ++total;
            // A history file joins cells with commas, one row a line.
            QVERIFY2(name.find_first_of(",\r\n") == std::string_view::npos, qPrintable(qs(name)));
            QVERIFY2(!name.empty(), qPrintable(QString("%1 %2").arg(int(array)).arg(i)));
        }
    }
    // A name used twice enters the set once but is counted twice: with the 128 items of kFacts,
    // one duplicate would leave 127 names.
    QCOMPARE(int(names.size()), total);

    // Names of user-level rows and anything else belong to no item.
    for (const char* other : {"GrayField%", "ColorWindow10b", "Checkerboard8b", "", "gswindow50",
                              "GSWindow50 ", "GrayWindow75"}) {
        QVERIFY2(!findHistoryName(other).has_value(), other);
    }
}

void TestPatternCatalogue::tables_haveTheMenuSizes() {
    PatternRig rig;
    for (std::size_t a = 0; a < kPatternArrayCount; ++a) {
        const auto array = static_cast<PatternArray>(a);
        const auto& group = patternGroup(array);
        const auto& facts = factsOf(array);
        QCOMPARE(qs(group.arrayName), QString(facts.arrayName));
        // The parallel tables must be equally long, since the data function indexes them all by
        // count(). The typed size catches an item dropped from every table at once.
        QCOMPARE(group.count(), facts.size);
        QCOMPARE(int(group.commands.size()), facts.size);
        QCOMPARE(int(group.historyNames.size()), facts.size);
        QCOMPARE(rig.state.pattern(array).count(), facts.size);
        QCOMPARE(qs(rig.state.pattern(array).name()), QString(facts.arrayName));
    }
}

void TestPatternCatalogue::captions_keepTheirExactText() {
    PatternRig rig;
    const auto& pluge = rig.state.pattern(PatternArray::PLUGE);
    // The trailing space belongs to the caption of item 10, while item 9 has none, so trimming
    // captions would fail here.
    QCOMPARE(qs(pluge.caption(10)), QString("50%/100% Window 98%/102% Stripe "));
    QCOMPARE(qs(pluge.caption(9)), QString("100% Window 98%/102% Stripe"));
    // The two 50% fields look alike in the menu and are different patterns.
    const auto& grayfield = patternGroup(PatternArray::Grayfield);
    QCOMPARE(qs(grayfield.captions[2]), qs(grayfield.captions[8]));
    QVERIFY(grayfield.commands[2] != grayfield.commands[8]);
    QVERIFY(grayfield.historyNames[2] != grayfield.historyNames[8]);
}

QTEST_GUILESS_MAIN(TestPatternCatalogue)
#include "tst_pattern_catalogue.moc"
