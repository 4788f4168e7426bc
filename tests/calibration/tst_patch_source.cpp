// Patches of the calibration software shown on a scripted unit: the user colour lines of a window
// or a field, 8-bit codes times four, clamping to the output range with a note, the window size
// sent only when it changes, the history left alone unless asked, and one patch after another, with
// the oldest waiting dropped past the bound.
#include <algorithm>

#include <QRegularExpression>
#include <QtTest>

#include "fake_calibration_server.h"
#include "support/log_texts.h"
#include "userlevels/user_levels_rig.h"

using namespace kvr;
using namespace kvr::test;
using kvr::fake::ServerPatch;

// Makes the struct known to Qt's meta-type system, so that addColumn and QFETCH can carry a whole
// patch as one test column. It specialises a template in the global namespace and so has to stay
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(kvr::fake::ServerPatch)

namespace {

constexpr double kTenPercent = 0.3163;     // its square is 10 % of the screen
constexpr double kTwentyPercent = 0.4473;  // 20 %
constexpr double kNearTenEight = 0.3286;   // 10.8 %, the size marked at start

// Goes through the fake server's own serialiser, so a test hands receive() XML text to parse and
// not ready-made numbers.
std::string xml(const ServerPatch& served) {
    return kvr::fake::patchXml(served).toStdString();
}

QStringList notes(const CommandLog& log) {
    return logTexts(log, LogEntry::Kind::Note);
}

// Patch number n of a burst test: a field whose grey code tells it apart.
constexpr int kFirstCode = 100;

// The notes of a burst test, each patch row cut to "patch CODE", the drop rows as they are.
QStringList patchesAndDrops(const CommandLog& log) {
    QStringList out;
    // Captures the first code after the patch number. One channel is enough because the burst
    // patches are grey, with the same code in all three.
    const QRegularExpression row(QStringLiteral("^Calibration patch \\d+: (\\d+),"));
    for (const QString& note : notes(log)) {
        const QRegularExpressionMatch match = row.match(note);
        // A note that is not a patch row passes through whole, so an unexpected note makes the
        // comparison fail instead of vanishing.
        out << (match.hasMatch() ? QStringLiteral("patch ") + match.captured(1) : note);
    }
    return out;
}

// The bound 64 is spelled out in the text and not taken from PatchSource::kMaxWaiting, so a change
// of the bound has to be made here too.
QString droppedRow(int count) {
    return QStringLiteral(
               "Calibration: %1 waiting %2 dropped (more than 64 were waiting; the "
               "oldest go first)")
        .arg(count)
        .arg(count == 1 ? "patch" : "patches");
}

}  // namespace

// Each test builds its own rig, feeds patches to patchSource.receive() and checks the unit's
// transcript, the labels or the log as soon as the call returns, without waiting for events. A
// slot ending in _data fills the table for the slot of the same name, so the two must be renamed
// together. Since the class has Q_OBJECT in a .cpp file, the moc include at the end is needed.
class TestPatchSource : public QObject {
    Q_OBJECT

private slots:
    void patch_sendsUserColourLines_data();
    void patch_sendsUserColourLines();
    void windowSize_nearestToArea_data();
    void windowSize_nearestToArea();
    void sameWindowSize_sentOnce();
    void clampedCode_shownInStatusAndLog();
    void refusedPatch_sendsNothingAndLogsWhy();
    void history_onlyWhenRecordingIsOn();
    void patchArrivingDuringSend_waitsItsTurn();
    void burstsDuringSends_newestShownInOrder_oldestWaitingDroppedWithOneRowPerGap_data();
    void burstsDuringSends_newestShownInOrder_oldestWaitingDroppedWithOneRowPerGap();
};

// The expected lines pin two encodings. A window sends the three codes as one string of four
// digits each, so 940,64,512 becomes 094000640512; a full field sends one command per channel with
// the plain number. The label keeps the patch's own bit depth: 8-bit 235 reads 235 there but goes
// out as 235 x 4 = 940.
void TestPatchSource::patch_sendsUserColourLines_data() {
    QTest::addColumn<ServerPatch>("patch");
    QTest::addColumn<bool>("fullRange");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("label");

    // Matches the size already marked at start, so no WSize line comes before the expected colour
    // lines.
    const double w = kNearTenEight;
    QTest::newRow("10-bit window") << ServerPatch{940, 64, 512, 10, 0.3, 0.3, w, w} << false
                                   << QStringList{"UColorRGB10", "094000640512", "UColorWin"}
                                   << "User Color Window 940,64,512  10b";
    QTest::newRow("8-bit window times four")
        << ServerPatch{235, 16, 16, 8, 0.3, 0.3, w, w} << false
        << QStringList{"UColorRGB10", "094000640064", "UColorWin"}
        << "User Color Window 235,16,16  8b";
    QTest::newRow("full field, shapes form")
        << ServerPatch{940, 64, 512, 10, 0, 0, 1, 1, true} << false
        << QStringList{"UColorR10", "940", "UColorG10", "64", "UColorB10", "512", "UColorField"}
        << "User Color Field 940,64,512  10b";
    // The standard range ends at 4 and 1019 for 10 bits, so both outer codes move and 512 stays.
    QTest::newRow("10-bit beyond the standard range")
        << ServerPatch{1023, 0, 512, 10, 0.3, 0.3, w, w} << false
        << QStringList{"UColorRGB10", "101900040512", "UColorWin"}
        << "User Color Window 1019,4,512  10b";
    QTest::newRow("10-bit full range keeps the ends")
        << ServerPatch{1023, 0, 512, 10, 0.3, 0.3, w, w} << true
        << QStringList{"UColorRGB10", "102300000512", "UColorWin"}
        << "User Color Window 1023,0,512  10b";
    // Clamped at 8 bits first, so the code stays a multiple of four.
    QTest::newRow("8-bit ends in standard range")
        << ServerPatch{255, 0, 128, 8, 0, 0, 1, 1} << false
        << QStringList{"UColorR10", "1016", "UColorG10", "4", "UColorB10", "512", "UColorField"}
        << "User Color Field 254,1,128  8b";
    // Even in full range the codes are held to 0 to 1023: -5 becomes 0 and 99999 becomes 1023.
    QTest::newRow("negative and huge codes")
        << ServerPatch{-5, 99999, 0, 10, 0, 0, 1, 1} << true
        << QStringList{"UColorR10", "0", "UColorG10", "1023", "UColorB10", "0", "UColorField"}
        << "User Color Field 0,1023,0  10b";
}

void TestPatchSource::patch_sendsUserColourLines() {
    QFETCH(ServerPatch, patch);
    QFETCH(bool, fullRange);
    QFETCH(QStringList, lines);
    QFETCH(QString, label);
    UserLevelsRig rig;
    rig.panel.Range_RB.select(fullRange ? 1 : 0);
    // Cleared after the range is chosen, so the transcript compared below holds the patch's lines
    // alone.
    rig.unit.clearTranscript();

    rig.controller.patchSource.receive(xml(patch));

    QCOMPARE(rig.transcript(), lines);
    QCOMPARE(textOf(rig.state.Pattern_LBL), label);
    // The mark depends on the patch's shape: a width of 1 or more is a full field, anything less a
    // window.
    QCOMPARE(rig.markedPatterns(), QStringList{patch.cx >= 1 ? "Color100(15)" : "Color75(8)"});
    QVERIFY(rig.controller.calibrationPanel.Calibration_LBL.isVisible());
}

// The side is a fraction of the screen's, so the area is its square: 0.7071 gives about 50 %,
// beyond the largest size, and 0.01 gives 0.01 %, below the smallest. Both end at the nearest size
// offered.
void TestPatchSource::windowSize_nearestToArea_data() {
    QTest::addColumn<double>("side");
    QTest::addColumn<QStringList>("firstLines");
    QTest::newRow("10 %") << kTenPercent << QStringList{"WSize10", "UColorRGB10"};
    QTest::newRow("20 %") << kTwentyPercent << QStringList{"WSize20", "UColorRGB10"};
    QTest::newRow("half the screen: the largest")
        << 0.7071 << QStringList{"WSize20", "UColorRGB10"};
    QTest::newRow("a speck: the smallest") << 0.01 << QStringList{"WSize5", "UColorRGB10"};
    QTest::newRow("10.8 %, already marked")
        << kNearTenEight << QStringList{"UColorRGB10", "094000640512"};
}

void TestPatchSource::windowSize_nearestToArea() {
    QFETCH(double, side);
    QFETCH(QStringList, firstLines);
    UserLevelsRig rig;
    rig.controller.patchSource.receive(xml({940, 64, 512, 10, 0.1, 0.1, side, side}));
    // Two lines suffice: a size change puts WSize first, and without one the colour command and
    // its codes move up.
    QCOMPARE(rig.transcript().mid(0, 2), firstLines);
}

void TestPatchSource::sameWindowSize_sentOnce() {
    UserLevelsRig rig;
    auto& source = rig.controller.patchSource;
    source.receive(xml({64, 64, 64, 10, 0.1, 0.1, kTenPercent, kTenPercent}));
    source.receive(xml({512, 512, 512, 10, 0.1, 0.1, kTenPercent, kTenPercent}));
    source.receive(xml({940, 940, 940, 10, 0.1, 0.1, kTwentyPercent, kTwentyPercent}));
    QCOMPARE(rig.transcript(),
             (QStringList{"WSize10", "UColorRGB10", "006400640064", "UColorWin",  //
                          "UColorRGB10", "051205120512", "UColorWin",             //
                          "WSize20", "UColorRGB10", "094009400940", "UColorWin"}));
    // The Misc menu's mark follows what the unit draws.
    QVERIFY(rig.state.WSize.isMarked(7));
    // A mark left behind at this entry would fail here, even with the right one set.
    QVERIFY(!rig.state.WSize.isMarked(2));
}

// No range is selected, so this relies on the rig starting in the standard range. Blue 512 is
// inside it and is missing from the expected text, which names just the changed channels.
void TestPatchSource::clampedCode_shownInStatusAndLog() {
    UserLevelsRig rig;
    rig.controller.patchSource.receive(xml({1023, 0, 512, 10, 0, 0, 1, 1}));
    const QString status = textOf(rig.controller.calibrationPanel.Calibration_LBL);
    QVERIFY2(status.contains("clamped to the standard range: red 1023 to 1019, green 0 to 4"),
             qPrintable(status));
    const QStringList logged = notes(rig.controller.commandLog);
    // QCOMPARE leaves the test on failure, so logged[0] is read only when the note exists.
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged[0].contains("red 1023 to 1019, green 0 to 4"), qPrintable(logged[0]));
}

// The red value starts with a valid number, yet the whole patch is refused: 12 is not taken from
// it, and the valid green and blue are not sent either.
void TestPatchSource::refusedPatch_sendsNothingAndLogsWhy() {
    UserLevelsRig rig;
    rig.controller.patchSource.receive(
        R"(<calibration><color red="12; GS50" green="0" blue="0" bits="10"/></calibration>)");
    QCOMPARE(rig.transcript(), QStringList());
    const QStringList logged = notes(rig.controller.commandLog);
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged[0].startsWith("Calibration patch refused: the attribute red is not a number"),
             qPrintable(logged[0]));
    QVERIFY(textOf(rig.controller.calibrationPanel.Calibration_LBL).contains("patch refused"));
}

void TestPatchSource::history_onlyWhenRecordingIsOn() {
    UserLevelsRig rig;
    const int before = rig.controller.history.User_LB.rowCount();
    rig.controller.patchSource.receive(xml({235, 16, 16, 8, 0, 0, 1, 1}));
    QCOMPARE(rig.controller.history.User_LB.rowCount(), before);

    rig.controller.calibrationPanel.RecordPatches.setChecked(true);
    rig.controller.patchSource.receive(xml({235, 16, 16, 8, 0, 0, 1, 1}));
    QCOMPARE(rig.controller.history.User_LB.rowCount(), before + 1);
    // The row count before the patch is also the index of the new row. The history holds the 8-bit
    // codes as received, 235 and not 940.
    QCOMPARE(rig.historyRow(before), (QStringList{"ColorField8b", "", "235", "16", "16"}));
}

void TestPatchSource::patchArrivingDuringSend_waitsItsTurn() {
    UserLevelsRig rig;
    auto& source = rig.controller.patchSource;
    bool arrived = false;
    // The second patch comes in while the first one's first line is on its way.
    const Subscription during =
        rig.controller.channel.exchanged.connect([&](const ChannelEvent& e) {
            // The flag is set before the nested receive() because this handler also runs for the
            // second patch's lines; without it every sent line would bring in another patch.
            if (e.kind == ChannelEvent::Kind::Sent && !arrived) {
                arrived = true;
                source.receive(xml({512, 512, 512, 10, 0, 0, 1, 1}));
            }
        });
    source.receive(xml({64, 64, 64, 10, 0.3, 0.3, kNearTenEight, kNearTenEight}));
    // All three lines of the first patch come before any of the second: a patch on its way is
    // never interleaved with the next.
    QCOMPARE(rig.transcript(),
             (QStringList{"UColorRGB10", "006400640064", "UColorWin", "UColorR10", "512",
                          "UColorG10", "512", "UColorB10", "512", "UColorField"}));
    QCOMPARE(source.patchCount(), 2);
}

// Worked example for the last row: of patches 1 to 100, the first 36 are dropped and 37 to 100
// wait. While 37 is sent, 63 wait; ten more make 73, nine over the bound, so 38 to 46 go and 47 to
// 110 are shown.
void TestPatchSource::
    burstsDuringSends_newestShownInOrder_oldestWaitingDroppedWithOneRowPerGap_data() {
    // Patch 0 is shown first; while the first shown patch is sent, `first` patches arrive (1 to
    // first); while the second shown patch is sent, `second` more arrive.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("log");

    // Both ends are included, so patches(0, 0) is the one row of patch 0.
    const auto patches = [](int from, int to) {
        QStringList out;
        for (int n = from; n <= to; ++n) {
            out << QStringLiteral("patch %1").arg(kFirstCode + n);
        }
        return out;
    };
    QTest::newRow("exactly as many as may wait: none dropped") << 64 << 0 << patches(0, 64);
    // The drop row stands where the gap is, after patch 0 and before patch 2, the next one shown.
    QTest::newRow("one more: the oldest waiting dropped")
        << 65 << 0 << patches(0, 0) + QStringList{droppedRow(1)} + patches(2, 65);
    QTest::newRow("a burst of 100: one row for its gap")
        << 100 << 0 << patches(0, 0) + QStringList{droppedRow(36)} + patches(37, 100);
    // 38 to 100 still wait when 101 to 110 come: 38 to 46 go.
    QTest::newRow("a second burst: a row for each gap")
        << 100 << 10
        << patches(0, 0) + QStringList{droppedRow(36)} + patches(37, 37) +
               QStringList{droppedRow(9)} + patches(47, 110);
}

// Bursts are injected from inside the send itself, the moment when patches have to wait. The outer
// receive() returns only after the queue has been worked off, so the log and the transcript are
// complete when compared.
void TestPatchSource::burstsDuringSends_newestShownInOrder_oldestWaitingDroppedWithOneRowPerGap() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, log);
    UserLevelsRig rig;
    auto& source = rig.controller.patchSource;
    int shown = 0;
    int arrived = 0;
    std::size_t mostWaiting = 0;
    const auto arrive = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Counted up first, because patch 0 already uses kFirstCode; arrivals start at code
            // 101.
            ++arrived;
            const int code = kFirstCode + arrived;
            source.receive(xml({code, code, code, 10, 0, 0, 1, 1}));
            // Sampled after every arrival, so the bound is checked at the peak of a burst and not
            // just once the queue is empty.
            mostWaiting = std::max(mostWaiting, source.waitingCount());
        }
    };
    const Subscription during =
        rig.controller.channel.exchanged.connect([&](const ChannelEvent& e) {
            // A full field sends UColorR10 once, so this counts patches and not lines.
            if (e.kind != ChannelEvent::Kind::Sent || !e.text.starts_with("UColorR10")) {
                return;
            }
            ++shown;
            // From the third shown patch on nothing more arrives, which lets the queue run empty.
            arrive(shown == 1 ? first : shown == 2 ? second : 0);
        });
    source.receive(xml({kFirstCode, kFirstCode, kFirstCode, 10, 0, 0, 1, 1}));

    QCOMPARE(patchesAndDrops(rig.controller.commandLog), log);
    QVERIFY(mostWaiting <= PatchSource::kMaxWaiting);
    QCOMPARE(source.waitingCount(), std::size_t{0});
    // The unit got exactly the patches the log names, the newest last.
    const QString last = QString::number(kFirstCode + first + second);
    // A field patch is seven lines, from UColorR10 to UColorField, so the sixth from the end is
    // the red code of the last one.
    QCOMPARE(rig.transcript().mid(rig.transcript().size() - 6, 1), QStringList{last});
    // Each shown field ends in one UColorField, so equal counts mean that no dropped patch was
    // drawn.
    QCOMPARE(int(rig.transcript().count(QStringLiteral("UColorField"))),
             int(log.filter(QRegularExpression(QStringLiteral("^patch "))).size()));
}

// Runs the slots without creating an application object, so a test added here cannot rely on one
// or on its event loop.
QTEST_APPLESS_MAIN(TestPatchSource)
#include "tst_patch_source.moc"
