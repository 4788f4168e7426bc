// The history-file line format: writing rows as comma-joined lines and reading lines and whole
// texts back, leniently, whatever their line ends.
#include <string>
#include <vector>

#include <QtTest>

#include "history/history_line_format.h"
#include "panel/list_box.h"
#include "support/qt_text.h"

using namespace kvr;
using kvr::test::bytesOf;

namespace {

// Passes the size along, so a NUL inside the bytes does not end the string. The tests with NUL and
// high bytes depend on it.
std::string text(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A row as its cells separated by "|", so a table can spell rows and a failure shows every cell.
QByteArray cells(const ListBox::Row& row) {
    QByteArray joined;
    for (std::size_t k = 0; k < row.size(); ++k) {
        // A bar goes before each cell but the first, so empty cells stay visible: five empty cells
        // give "||||", while a row with a single empty cell gives nothing.
        if (k > 0) {
            joined += '|';
        }
        joined += bytesOf(row[k]);
    }
    return joined;
}

// Turns rows into a type that QCOMPARE can compare as a whole.
QList<QByteArray> cellsOf(const std::vector<ListBox::Row>& rows) {
    QList<QByteArray> list;
    for (const auto& row : rows) {
        list << cells(row);
    }
    return list;
}

// The reverse of cells(). split keeps empty parts, so "||||" gives five empty cells and
// "GSWindow50" a row of one cell, which is how the tables spell short rows. A cell that itself
// holds a bar cannot be spelled this way.
ListBox::Row rowOf(const QByteArray& joined) {
    ListBox::Row row;
    for (const auto& cell : joined.split('|')) {
        row.push_back(text(cell));
    }
    return row;
}

}  // namespace

class TestHistoryLineFormat : public QObject {
    Q_OBJECT

private slots:
    void formatLine_joinsFiveCellsWithFourCommas_data();
    void formatLine_joinsFiveCellsWithFourCommas();
    void parseLine_takesFirstFiveFieldsAsTheyAre_data();
    void parseLine_takesFirstFiveFieldsAsTheyAre();
    void parseText_oneRowPerLineWhateverTheLineEnd_data();
    void parseText_oneRowPerLineWhateverTheLineEnd();
    void formatText_endsEveryLineAndReadsBackCellForCell();
    void formatText_emptyListGivesEmptyText();
    void overlongLine_foundByNumberWhateverTheLineEnd_data();
    void overlongLine_foundByNumberWhateverTheLineEnd();
};

void TestHistoryLineFormat::formatLine_joinsFiveCellsWithFourCommas_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("catalogue row")
        << QByteArray("ColorBars75||||") << QByteArray("ColorBars75,,,,");
    QTest::newRow("grey row") << QByteArray("GrayField%|50|||") << QByteArray("GrayField%,50,,,");
    QTest::newRow("colour row") << QByteArray("ColorWindow8b||235|16|16")
                                << QByteArray("ColorWindow8b,,235,16,16");
    QTest::newRow("all empty") << QByteArray("||||") << QByteArray(",,,,");
    // One cell still gives four commas, so a written line has five fields however short its row
    // was.
    QTest::newRow("short row padded") << QByteArray("GSWindow50") << QByteArray("GSWindow50,,,,");
    QTest::newRow("sixth cell left out") << QByteArray("a|b|c|d|e|f") << QByteArray("a,b,c,d,e");
    // A CR or LF inside a cell would split the row in two when read back. Both are dropped and the
    // rest closes up: "5\r0" is written as 50.
    QTest::newRow("line breaks left out")
        << QByteArray("Gray\nWindow%|5\r0|||") << QByteArray("GrayWindow%,50,,,");
    // Only line breaks are taken out; the UTF-8 letter, the blank before the comma, the tab and
    // the control byte go through unchanged.
    QTest::newRow("other bytes kept")
        << QByteArray("Gr\xc3\xa4y |\t1\x01|||") << QByteArray("Gr\xc3\xa4y ,\t1\x01,,,");
}

void TestHistoryLineFormat::formatLine_joinsFiveCellsWithFourCommas() {
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, line);

    QCOMPARE(bytesOf(formatHistoryLine(rowOf(row))), line);
}

void TestHistoryLineFormat::parseLine_takesFirstFiveFieldsAsTheyAre_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("written colour row")
        << QByteArray("ColorWindow8b,,235,16,16") << QByteArray("ColorWindow8b||235|16|16");
    QTest::newRow("hand-written two fields")
        << QByteArray("GrayWindow%,40") << QByteArray("GrayWindow%|40|||");
    QTest::newRow("six fields") << QByteArray("a,b,c,d,e,f") << QByteArray("a|b|c|d|e");
    // Five commas make six fields, the last one empty; it is dropped like any sixth field.
    QTest::newRow("trailing comma after five") << QByteArray("a,,,,e,") << QByteArray("a||||e");
    QTest::newRow("no comma") << QByteArray("just some words") << QByteArray("just some words||||");
    // An empty line is a row of five empty cells, not the absence of a row. The blank-line cases
    // of parseText build on this.
    QTest::newRow("empty line") << QByteArray("") << QByteArray("||||");
    QTest::newRow("blanks not trimmed") << QByteArray(" a , 5 ") << QByteArray(" a | 5 |||");
    // The text was split at LF here, so the CR is still attached. It must go, or the fifth cell
    // would hold a stray CR instead of being empty.
    QTest::newRow("CRLF line end")
        << QByteArray("GrayField%,50,,,\r") << QByteArray("GrayField%|50|||");
    // The lengths are spelled out because both texts start with a NUL: 4 bytes in, and 7 out with
    // the three added bars.
    QTest::newRow("NUL and high bytes")
        << QByteArray("\x00\xff,\x80", 4) << QByteArray("\x00\xff|\x80|||", 7);
}

void TestHistoryLineFormat::parseLine_takesFirstFiveFieldsAsTheyAre() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, row);

    const ListBox::Row parsed = parseHistoryLine(text(line));

    // Five cells whatever the line held, so callers can index them without checking.
    QCOMPARE(parsed.size(), std::size_t{5});
    QCOMPARE(cells(parsed), row);
}

void TestHistoryLineFormat::parseText_oneRowPerLineWhateverTheLineEnd_data() {
    QTest::addColumn<QByteArray>("fileText");
    QTest::addColumn<QList<QByteArray>>("rows");

    const QList<QByteArray> two = {"ColorBars75||||", "GrayField%|50|||"};
    // The last LF ends the second line and does not open a third, so there are two rows and not
    // three.
    QTest::newRow("LF") << QByteArray("ColorBars75,,,,\nGrayField%,50,,,\n") << two;
    QTest::newRow("CRLF") << QByteArray("ColorBars75,,,,\r\nGrayField%,50,,,\r\n") << two;
    QTest::newRow("CR") << QByteArray("ColorBars75,,,,\rGrayField%,50,,,\r") << two;
    QTest::newRow("last line without line end")
        << QByteArray("ColorBars75,,,,\nGrayField%,50,,,") << two;
    // No bytes give no rows, while the single line end in the next case gives one empty row.
    QTest::newRow("empty text") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("one blank line") << QByteArray("\n") << QList<QByteArray>{"||||"};
    // Three line ends give three rows; the blank ones keep their places before and after the
    // pattern.
    QTest::newRow("blank lines kept in place")
        << QByteArray("\r\nGSWindow50,,,,\r\n\r\n")
        << QList<QByteArray>{"||||", "GSWindow50||||", "||||"};
}

void TestHistoryLineFormat::parseText_oneRowPerLineWhateverTheLineEnd() {
    QFETCH(QByteArray, fileText);
    QFETCH(QList<QByteArray>, rows);

    QCOMPARE(cellsOf(parseHistoryText(text(fileText))), rows);
}

void TestHistoryLineFormat::formatText_endsEveryLineAndReadsBackCellForCell() {
    ListBox list(5);
    list.appendRow({"ColorBars75"});
    list.appendRow({"GrayWindow%", "50"});
    list.appendRow({"ColorWindow10b", "", "940", "64", "64"});
    // A row without cells is written as four commas, so it survives the round trip as an empty
    // row.
    list.appendRow({});

    const std::string written = formatHistoryText(list);

    QCOMPARE(bytesOf(written),
             QByteArray("ColorBars75,,,,\nGrayWindow%,50,,,\nColorWindow10b,,940,64,64\n,,,,\n"));
    const auto readBack = parseHistoryText(written);
    // Checked before the loop, which indexes readBack by the list's row count.
    QCOMPARE(readBack.size(), std::size_t{4});
    for (int i = 0; i < list.rowCount(); ++i) {
        // Compares with the list's own rows, so the empty cells added to short rows must match
        // too.
        QCOMPARE(cells(readBack[static_cast<std::size_t>(i)]), cells(list.row(i)));
    }
}

void TestHistoryLineFormat::formatText_emptyListGivesEmptyText() {
    ListBox list(5);

    // No lone line end: that would read back as one empty row.
    QCOMPARE(bytesOf(formatHistoryText(list)), QByteArray());
}

void TestHistoryLineFormat::overlongLine_foundByNumberWhateverTheLineEnd_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");

    // The longest line still accepted, without its line end.
    const QByteArray limit(4096, 'x');
    // 0 means that no line is too long; line numbers start at 1.
    QTest::newRow("empty") << QByteArray() << 0;
    // The file text is 4098 bytes here, but the two bytes of the line end do not count towards the
    // limit.
    QTest::newRow("exactly the limit, with its line end") << limit + "\r\n" << 0;
    QTest::newRow("exactly the limit, last line unended") << "A,,,,\n" + limit << 0;
    QTest::newRow("one byte over, after LF") << "A,,,,\n" + limit + "x" << 2;
    // Each CRLF counts once, so the long line is number 3; counting CR and LF apart would give 5.
    QTest::newRow("one byte over, after CRLF") << "A,,,,\r\nB,,,,\r\n" + limit + "x\r\n" << 3;
    QTest::newRow("one byte over, after lone CR") << "A,,,,\rB,,,,\r" + limit + "x" << 3;
    // Both lines are too long, and the first one is reported.
    QTest::newRow("first of two") << limit + "x\n" + limit + "y\n" << 1;
}

void TestHistoryLineFormat::overlongLine_foundByNumberWhateverTheLineEnd() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    // The fetched text hides the helper of the same name, so the argument is built from pointer
    // and size by hand. The cast is there because QCOMPARE wants the same type on both sides.
    QCOMPARE(firstOverlongLine({text.constData(), static_cast<std::size_t>(text.size())}),
             static_cast<std::size_t>(line));
}

// The guiless main sets up only a core application, so these tests need no display.
QTEST_GUILESS_MAIN(TestHistoryLineFormat)
#include "tst_history_line_format.moc"
