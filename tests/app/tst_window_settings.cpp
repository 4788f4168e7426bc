// The window's settings file: what is set comes back in the next run, and a stored value that is
// not what its key holds (edited by hand, or from a newer version) gives the default.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "app/window_settings.h"

namespace {

// The preferences file named here is not created by these tests. Its path serves to say which
// folder the settings belong in, and the tests then look for kFileName in that same folder.
std::string preferencesIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).filePath(QStringLiteral("KVR-4100 Desktop.pref")).toStdString();
}

}  // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT

private slots:
    void values_comeBackInTheNextRun();
    void valuesTheFileHolds_writeNothing();
    void storedNumber_outsideItsRangeGivesTheDefault_data();
    void storedNumber_outsideItsRangeGivesTheDefault();
    void noPreferencesFile_noSettings();
};

// The inner block stands for one run of the program: the first object is destroyed at its end,
// before the file is looked for and a second object is opened on the same folder.
void TestWindowSettings::values_comeBackInTheNextRun() {
    QTemporaryDir folder;
    {
        auto first = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
        QVERIFY(first.has_value());
        // These reads come before any setter, so they show what an empty folder gives: the
        // caller's own fallback for the host, and false, 0 or empty bytes for the rest.
        QCOMPARE(first->calibrationHost(QStringLiteral("fallback")), QStringLiteral("fallback"));
        QCOMPARE(first->commandLogVisible(), false);
        QCOMPARE(first->verifyPatches(), false);
        QCOMPARE(first->checkTolerance(), 0);
        QVERIFY(first->windowGeometry().isEmpty());
        first->setCalibrationAddress(QStringLiteral("10.0.0.7"), 20102);
        first->setVerifyPatches(true);
        first->setCheckTolerance(3);
        first->setCommandLogVisible(true);
        first->setWindowLayout("geometry bytes", "state bytes");
    }
    QVERIFY(QFile::exists(folder.filePath(QString::fromLatin1(kvr::WindowSettings::kFileName))));
    const auto next = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
    QCOMPARE(next->calibrationHost(QStringLiteral("fallback")), QStringLiteral("10.0.0.7"));
    // The fallback 1 differs from the stored 20102, so a port that was lost on the way would show
    // up as 1. QCOMPARE wants the same type on both sides, hence the explicit std::uint16_t.
    QCOMPARE(next->calibrationPort(1), std::uint16_t{20102});
    QCOMPARE(next->commandLogVisible(), true);
    QCOMPARE(next->verifyPatches(), true);
    QCOMPARE(next->checkTolerance(), 3);
    QCOMPARE(next->windowGeometry(), QByteArray("geometry bytes"));
    QCOMPARE(next->windowState(), QByteArray("state bytes"));
}

// Writes are detected by a line added to the file by hand. Setting equal values again must leave
// that line in place, and changing one value must make it disappear.
void TestWindowSettings::valuesTheFileHolds_writeNothing() {
    QTemporaryDir folder;
    // Each call opens its own object and destroys it on return, so anything it has to write is
    // written before the test looks at the file. Every setter is called each time; logVisible is
    // the one value that can differ.
    const auto setAll = [&](bool logVisible) {
        auto settings = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
        settings->setCalibrationAddress(QStringLiteral("10.0.0.7"), 20102);
        settings->setVerifyPatches(true);
        settings->setCheckTolerance(3);
        settings->setCommandLogVisible(logVisible);
        settings->setWindowLayout("geometry bytes", "state bytes");
    };
    setAll(true);
    // A comment the settings do not keep: it survives only while the file is not written.
    QFile file(folder.filePath(QString::fromLatin1(kvr::WindowSettings::kFileName)));
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.write("; not written since\n") > 0);
    file.close();

    setAll(true);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checking the end of the file, not just its contents, also shows that nothing was appended
    // after the marker.
    QVERIFY(file.readAll().endsWith("; not written since\n"));
    file.close();

    // This is the counter-check: one changed value is enough for a write, and the write removes
    // the marker. Without it, the check above would also pass if the marker survived writing.
    setAll(false);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("; not written since"));
    file.close();
    QCOMPARE(kvr::WindowSettings::besidePreferences(preferencesIn(folder))->commandLogVisible(),
             false);
}

void TestWindowSettings::storedNumber_outsideItsRangeGivesTheDefault_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    // The port's default is the caller's fallback, 4242 here; the tolerance's is 0.
    const QString port = QStringLiteral("Calibration/port");
    // The rows sit on both sides of the 16-bit limits. Narrowed before the range check, 65536
    // would become 0 and -1 would become 65535, a valid port, so the check has to see the full
    // number.
    QTest::newRow("port: a port") << port << "20002" << 20002;
    QTest::newRow("port: highest") << port << "65535" << 65535;
    QTest::newRow("port: zero") << port << "0" << 4242;
    QTest::newRow("port: too large") << port << "65536" << 4242;
    QTest::newRow("port: negative") << port << "-1" << 4242;
    QTest::newRow("port: not a number") << port << "port" << 4242;
    const QString tolerance = QStringLiteral("Calibration/checkTolerance");
    QTest::newRow("tolerance: a count") << tolerance << "12" << 12;
    QTest::newRow("tolerance: negative") << tolerance << "-1" << 0;
    // The highest 12-bit code is 4095, so 4096 is the first value refused.
    QTest::newRow("tolerance: past any 12-bit code") << tolerance << "4096" << 0;
    QTest::newRow("tolerance: not a number") << tolerance << "some" << 0;
}

void TestWindowSettings::storedNumber_outsideItsRangeGivesTheDefault() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QTemporaryDir folder;
    {
        // The value goes in as text, the way an edit by hand would leave it. The block ends before
        // the settings are opened because QSettings writes pending changes when it is destroyed.
        QSettings file(folder.filePath(QString::fromLatin1(kvr::WindowSettings::kFileName)),
                       QSettings::IniFormat);
        file.setValue(key, stored);
    }
    const auto settings = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
    // The fallback passed here must stay the 4242 that the port rows expect. The braces widen the
    // 16-bit port to int, so both branches have one type.
    const int read = key == QStringLiteral("Calibration/port")
                         ? int{settings->calibrationPort(4242)}
                         : settings->checkTolerance();
    QCOMPARE(read, expected);
}

void TestWindowSettings::noPreferencesFile_noSettings() {
    // An empty path names no folder to put a file beside, so the result is an empty optional
    // instead of settings that live nowhere. Callers have to test it before use.
    QVERIFY(!kvr::WindowSettings::besidePreferences("").has_value());
}

QTEST_MAIN(TestWindowSettings)
#include "tst_window_settings.moc"
