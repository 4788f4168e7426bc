// "Connect to Calibration Software...": asks for the address of the calibration software's server,
// and how far a patch read back through the analyzer may be off.
#pragma once

#include <cstdint>
#include <optional>

#include <QDialog>
#include <QString>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QSpinBox;
class QPushButton;
QT_END_NAMESPACE

namespace kvr {

struct CalibrationAddress {
    QString host;
    std::uint16_t port = 0;
    // Codes a patch read back through the analyzer may be off by and still be verified.
    int tolerance = 0;
};

class CalibrationDialog final : public QDialog {
public:
    CalibrationDialog(const CalibrationAddress& proposed, QWidget* parent);

    CalibrationAddress address() const;

private:
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QSpinBox* m_tolerance = nullptr;
    QPushButton* m_connect = nullptr;
};

// Shows the dialog modally; nothing when the user cancels.
std::optional<CalibrationAddress> askCalibrationAddress(const CalibrationAddress& proposed,
                                                        QWidget* parent);

}  // namespace kvr
