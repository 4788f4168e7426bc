// The window's own settings, kept in "KVR-4100 Desktop.ini" beside the preferences file (the
// history stays in the preferences file itself): every key is named once here, with its default.
// A value set to what the file already holds writes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

QT_BEGIN_NAMESPACE
class QSettings;
class QVariant;
QT_END_NAMESPACE

namespace kvr {

class WindowSettings {
public:
    static constexpr const char* kFileName = "KVR-4100 Desktop.ini";

    // The settings beside the given preferences file; none when the program runs without one.
    static std::optional<WindowSettings> besidePreferences(const std::string& preferencesPath);

    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;
    WindowSettings(WindowSettings&& other) noexcept;
    WindowSettings& operator=(WindowSettings&& other) noexcept;
    ~WindowSettings();

    // Calibration > Connect: the calibration software's address as last entered; the client's
    // defaults before that, and the default port for a stored one that is not a TCP port.
    QString calibrationHost(const QString& fallback) const;
    std::uint16_t calibrationPort(std::uint16_t fallback) const;
    void setCalibrationAddress(const QString& host, std::uint16_t port);
    // Calibration > Verify Patches with the Analyzer: off until the user turns it on.
    bool verifyPatches() const;
    void setVerifyPatches(bool on);
    // The connect dialog's tolerance of the check, in codes: 0 until the user sets one; a stored
    // value that is not a count of codes reads as 0.
    int checkTolerance() const;
    void setCheckTolerance(int codes);

    // View > Command Log: hidden at the first start.
    bool commandLogVisible() const;
    void setCommandLogVisible(bool visible);

    // The window's place and its dock layout, as QWidget::saveGeometry and QMainWindow::saveState
    // write them; empty before the first close.
    QByteArray windowGeometry() const;
    QByteArray windowState() const;
    void setWindowLayout(const QByteArray& geometry, const QByteArray& state);

private:
    explicit WindowSettings(std::unique_ptr<QSettings> store);
    // Each write replaces the file and waits for the disk, at every closing of the window.
    void store(const char* key, const QVariant& value);
    // The whole number the key holds, or `fallback` when it holds none in lowest..highest (edited
    // by hand, or written by another version).
    int storedNumber(const char* key, int lowest, int highest, int fallback) const;

    std::unique_ptr<QSettings> m_store;
};

}  // namespace kvr
