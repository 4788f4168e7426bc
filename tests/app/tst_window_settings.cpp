// The window's settings file: what is set comes back in the next run, and a stored value that is
// not what its key holds (edited by hand, or from a newer version) gives the default.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "app/window_settings.h"

namespace {

std::string preferencesIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).filePath(QStringLiteral("KVR-4100 Desktop.pref")).toStdString();
}

}  // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT

private slots:
    void values_comeBackInTheNextRun();
    void valuesTheFileHolds_writeNothing();
    void storedPort_outsideTcpPortsGivesTheDefault_data();
    void storedPort_outsideTcpPortsGivesTheDefault();
    void storedTolerance_notACountOfCodesGivesZero_data();
    void storedTolerance_notACountOfCodesGivesZero();
    void noPreferencesFile_noSettings();
};

void TestWindowSettings::values_comeBackInTheNextRun() {
    QTemporaryDir folder;
    {
        auto first = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
        QVERIFY(first.has_value());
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
    QCOMPARE(next->calibrationPort(1), std::uint16_t{20102});
    QCOMPARE(next->commandLogVisible(), true);
    QCOMPARE(next->verifyPatches(), true);
    QCOMPARE(next->checkTolerance(), 3);
    QCOMPARE(next->windowGeometry(), QByteArray("geometry bytes"));
    QCOMPARE(next->windowState(), QByteArray("state bytes"));
}

void TestWindowSettings::valuesTheFileHolds_writeNothing() {
    QTemporaryDir folder;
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
    QVERIFY(file.readAll().endsWith("; not written since\n"));
    file.close();

    setAll(false);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("; not written since"));
    file.close();
    QCOMPARE(kvr::WindowSettings::besidePreferences(preferencesIn(folder))->commandLogVisible(),
             false);
}

void TestWindowSettings::storedPort_outsideTcpPortsGivesTheDefault_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("a port") << "20002" << 20002;
    QTest::newRow("highest") << "65535" << 65535;
    QTest::newRow("zero") << "0" << 4242;
    QTest::newRow("too large") << "65536" << 4242;
    QTest::newRow("negative") << "-1" << 4242;
    QTest::newRow("not a number") << "port" << 4242;
}

void TestWindowSettings::storedPort_outsideTcpPortsGivesTheDefault() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QTemporaryDir folder;
    {
        QSettings file(folder.filePath(QString::fromLatin1(kvr::WindowSettings::kFileName)),
                       QSettings::IniFormat);
        file.setValue("Calibration/port", stored);
    }
    const auto settings = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
    QCOMPARE(int{settings->calibrationPort(4242)}, expected);
}

void TestWindowSettings::storedTolerance_notACountOfCodesGivesZero_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("a count") << "12" << 12;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("past any 12-bit code") << "4096" << 0;
    QTest::newRow("not a number") << "some" << 0;
}

void TestWindowSettings::storedTolerance_notACountOfCodesGivesZero() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QTemporaryDir folder;
    {
        QSettings file(folder.filePath(QString::fromLatin1(kvr::WindowSettings::kFileName)),
                       QSettings::IniFormat);
        file.setValue("Calibration/checkTolerance", stored);
    }
    const auto settings = kvr::WindowSettings::besidePreferences(preferencesIn(folder));
    QCOMPARE(settings->checkTolerance(), expected);
}

void TestWindowSettings::noPreferencesFile_noSettings() {
    QVERIFY(!kvr::WindowSettings::besidePreferences("").has_value());
}

QTEST_MAIN(TestWindowSettings)
#include "tst_window_settings.moc"
