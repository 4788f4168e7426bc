/*
 * Keeps the window's settings in an INI file, with typed getters and setters over a single
 * QSettings object. The setters go through store, which skips values that are already held. The
 * numeric getters go through storedNumber, which swaps a missing, malformed or out-of-range entry
 * for a fallback, so callers need not check what the file contains.
 */
#include "app/window_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include "calibration/patch_verifier.h"

namespace kvr {

namespace {

// Each key once; a renamed key would lose what users have set.
constexpr const char* kCalibrationHostKey = "Calibration/host";
constexpr const char* kCalibrationPortKey = "Calibration/port";
constexpr const char* kVerifyPatchesKey = "Calibration/verifyPatches";
constexpr bool kVerifyPatchesDefault = false;
constexpr const char* kCheckToleranceKey = "Calibration/checkTolerance";
constexpr int kCheckToleranceDefault = 0;
constexpr const char* kCommandLogVisibleKey = "CommandLog/visible";
constexpr bool kCommandLogVisibleDefault = false;
constexpr const char* kGeometryKey = "Window/geometry";
constexpr const char* kStateKey = "Window/state";

}  // namespace

// Only the folder of the given path is used; the preferences file itself need not exist.
std::optional<WindowSettings> WindowSettings::besidePreferences(
    const std::string& preferencesPath) {
    if (preferencesPath.empty()) {
        return std::nullopt;
    }
    const QString folder = QFileInfo(QString::fromStdString(preferencesPath)).absolutePath();
    return WindowSettings(std::make_unique<QSettings>(
        QDir(folder).filePath(QString::fromLatin1(kFileName)), QSettings::IniFormat));
}

WindowSettings::WindowSettings(std::unique_ptr<QSettings> store) : m_store(std::move(store)) {}
WindowSettings::WindowSettings(WindowSettings&&) noexcept = default;
WindowSettings& WindowSettings::operator=(WindowSettings&&) noexcept = default;
// The destructor and the moves are defined here because the header only forward-declares
// QSettings, and unique_ptr needs the complete type to delete it.
WindowSettings::~WindowSettings() = default;

void WindowSettings::store(const char* key, const QVariant& value) {
    // The file holds text: what it holds is compared as a value of the new value's type.
    QVariant held = m_store->value(key);
    // Text such as "20002" read from the file is converted in place to the new value's type, so it
    // equals the number 20002 and nothing is written. A missing key or text that does not convert
    // is written, even when the new value is the default.
    if (held.isValid() && held.convert(value.metaType()) && held == value) {
        return;
    }
    m_store->setValue(key, value);
}

int WindowSettings::storedNumber(const char* key, int lowest, int highest, int fallback) const {
    bool number = false;
    const int value = m_store->value(key).toInt(&number);
    // A missing key fails the conversion too. For a port, 0 and 70000 are numbers but lie outside
    // 1..65535, so both give the fallback.
    return number && value >= lowest && value <= highest ? value : fallback;
}

QString WindowSettings::calibrationHost(const QString& fallback) const {
    // The fallback serves only a missing key; a stored host is returned unchecked, even when
    // empty.
    return m_store->value(kCalibrationHostKey, fallback).toString();
}

std::uint16_t WindowSettings::calibrationPort(std::uint16_t fallback) const {
    // The cast cannot lose anything: the result is within 1..65535 or is the 16-bit fallback.
    return static_cast<std::uint16_t>(storedNumber(kCalibrationPortKey, 1, 65535, fallback));
}

void WindowSettings::setCalibrationAddress(const QString& host, std::uint16_t port) {
    store(kCalibrationHostKey, host);
    store(kCalibrationPortKey, port);
}

bool WindowSettings::verifyPatches() const {
    // QVariant reads the texts "false", "0" and an empty one as false, and other text as true.
    return m_store->value(kVerifyPatchesKey, kVerifyPatchesDefault).toBool();
}

void WindowSettings::setVerifyPatches(bool on) {
    store(kVerifyPatchesKey, on);
}

int WindowSettings::checkTolerance() const {
    // A value above the maximum is not clamped to it but reads as the default.
    return storedNumber(kCheckToleranceKey, 0, PatchVerifier::kMaxTolerance,
                        kCheckToleranceDefault);
}

void WindowSettings::setCheckTolerance(int codes) {
    store(kCheckToleranceKey, codes);
}

bool WindowSettings::commandLogVisible() const {
    return m_store->value(kCommandLogVisibleKey, kCommandLogVisibleDefault).toBool();
}

void WindowSettings::setCommandLogVisible(bool visible) {
    store(kCommandLogVisibleKey, visible);
}

QByteArray WindowSettings::windowGeometry() const {
    return m_store->value(kGeometryKey).toByteArray();
}

QByteArray WindowSettings::windowState() const {
    return m_store->value(kStateKey).toByteArray();
}

void WindowSettings::setWindowLayout(const QByteArray& geometry, const QByteArray& state) {
    // The two parts are compared separately, so moving the window without touching the docks
    // rewrites only the geometry.
    store(kGeometryKey, geometry);
    store(kStateKey, state);
}

}  // namespace kvr
