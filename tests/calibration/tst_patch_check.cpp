// The comparison of a patch with what the analyzer read: the measurement runs' conversions to the
// patch's own depth, the analyzer's green-blue-red order, YCbCr input compared only on a grey's Y,
// and the tolerance in codes at its edge.
#include <QtTest>

#include "calibration/patch_check.h"

using namespace kvr;

using Levels = std::array<std::int32_t, 3>;
using Triple = std::array<std::int64_t, 3>;
// Qt's test tables need these declarations to carry the arrays. The aliases are needed too,
// because the comma in std::array<std::int32_t, 3> would split the macro's argument.
Q_DECLARE_METATYPE(Levels)
Q_DECLARE_METATYPE(Triple)

class TestPatchCheck : public QObject {
    Q_OBJECT

private slots:
    void comparePatch_verdict_data();
    void comparePatch_verdict();
};

void TestPatchCheck::comparePatch_verdict_data() {
    QTest::addColumn<Levels>("levels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("rgb");
    QTest::addColumn<int>("depth");
    QTest::addColumn<Triple>("triple");  // as "@Cval?" answers: green, blue, red for RGB
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QString>("status");
    QTest::addColumn<Triple>("measured");  // red, green, blue (or Y, Cb, Cr) at the patch's depth

    // From 12 bits to 10 is a division by 4: 3760, 256 and 2048 give 940, 64 and 512. The answer
    // has green first and red last, so the order has to be turned round as well.
    QTest::newRow("10-bit patch, 12-bit analyzer, cable")
        << Levels{940, 64, 512} << 10 << true << 12 << Triple{256, 2048, 3760} << 0 << "verified"
        << Triple{940, 64, 512};
    QTest::newRow("8-bit patch, 12-bit analyzer: divided by 16")
        << Levels{235, 16, 16} << 8 << true << 12 << Triple{256, 256, 3760} << 0 << "verified"
        << Triple{235, 16, 16};
    // Here the analyzer is the coarser side and its codes are multiplied: 180, 16 and 25 give 720,
    // 64 and 100. These patch codes are all multiples of four, so nothing is lost.
    QTest::newRow("10-bit patch, 8-bit analyzer: times four")
        << Levels{720, 64, 100} << 10 << true << 8 << Triple{16, 25, 180} << 0 << "verified"
        << Triple{720, 64, 100};
    // Equal depths leave the codes alone, and three different ones show the reordering by itself.
    QTest::newRow("10-bit patch, 10-bit analyzer")
        << Levels{721, 66, 103} << 10 << true << 10 << Triple{66, 103, 721} << 0 << "verified"
        << Triple{721, 66, 103};
    // 513 through an 8-bit output is 512, 2048 at 12 bits.
    QTest::newRow("8-bit output truncates a 10-bit code")
        << Levels{513, 513, 513} << 10 << true << 12 << Triple{2048, 2048, 2048} << 0 << "mismatch"
        << Triple{512, 512, 512};
    // The tolerance is inclusive: 513 - 512 = 1 still passes with 1.
    QTest::newRow("a delta of one within a tolerance of one")
        << Levels{513, 513, 513} << 10 << true << 12 << Triple{2048, 2048, 2048} << 1 << "verified"
        << Triple{512, 512, 512};
    // Red is off by 0, green by 2 and blue by 3. Green sits exactly on the tolerance and passes,
    // so blue alone makes the mismatch.
    QTest::newRow("one component past the tolerance")
        << Levels{500, 500, 500} << 10 << true << 10 << Triple{502, 497, 500} << 2 << "mismatch"
        << Triple{500, 502, 497};
    // 940 x 0.9 = 846, 64 x 0.9 = 57.6, 512 x 0.9 = 460.8
    QTest::newRow("device under test at 0.9")
        << Levels{940, 64, 512} << 10 << true << 12 << Triple{230, 1843, 3384} << 0 << "mismatch"
        << Triple{846, 57, 460};
    // The triple keeps its order for YCbCr. 2000 and 2100 become 500 and 525, well off 512, yet
    // the patch is verified because Y is exact.
    QTest::newRow("YCbCr input, grey: only Y compared")
        << Levels{512, 512, 512} << 10 << false << 12 << Triple{2048, 2000, 2100} << 0 << "verified"
        << Triple{512, 500, 525};
    // 2060 / 4 = 515, three codes from 512 with no tolerance, while the other two components
    // match.
    QTest::newRow("YCbCr input, grey off in Y")
        << Levels{512, 512, 512} << 10 << false << 12 << Triple{2060, 2048, 2048} << 0 << "mismatch"
        << Triple{515, 512, 512};
    // The levels are not equal, so this is no grey and gets no verdict. The measured values are
    // still converted and returned.
    QTest::newRow("YCbCr input, colour: nothing to compare with")
        << Levels{940, 64, 64} << 10 << false << 12 << Triple{1000, 1500, 3000} << 0
        << "not compared" << Triple{250, 375, 750};
}

// The divisions drop the remainder, as the 0.9 row shows: 230 / 4 = 57.5 is expected as 57 and
// 1843 / 4 = 460.75 as 460.
void TestPatchCheck::comparePatch_verdict() {
    QFETCH(Levels, levels);
    QFETCH(int, bits);
    QFETCH(bool, rgb);
    QFETCH(int, depth);
    QFETCH(Triple, triple);
    QFETCH(int, tolerance);
    QFETCH(QString, status);
    QFETCH(Triple, measured);

    const PatchComparison result =
        comparePatch(levels, bits, AnalyzerInput{rgb, depth}, triple, tolerance);
    QCOMPARE(QString::fromLatin1(checkStatusWord(result.status)), status);
    QCOMPARE(result.measured, measured);
    // The expected triple is the patch's own levels in their own order and depth, for every row,
    // including the one that is not compared.
    QCOMPARE(result.expected, (Triple{levels[0], levels[1], levels[2]}));
}

// The comparison is plain arithmetic, so no application object is created.
QTEST_APPLESS_MAIN(TestPatchCheck)
#include "tst_patch_check.moc"
