/*
 * Turns a proposed address into widgets and the user's edits back into an address.
 * askCalibrationAddress() builds the dialog, runs it modally and reads address() only after it was
 * accepted. Nothing is stored or connected here: the caller gets the values and acts on them.
 */
#include "calibration_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "calibration/patch_verifier.h"

namespace kvr {

CalibrationDialog::CalibrationDialog(const CalibrationAddress& proposed, QWidget* parent)
    : QDialog(parent),
      m_host(new QLineEdit(proposed.host, this)),
      m_port(new QSpinBox(this)),
      m_tolerance(new QSpinBox(this)) {
    setObjectName(QStringLiteral("CalibrationDialog"));
    setWindowTitle(QStringLiteral("Connect to Calibration Software"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("The calibration software runs the server; this program connects to it\n"
                       "and shows each patch it sends. It keeps trying every second until\n"
                       "the server is up."),
        this);
    column->addWidget(intro);

    auto* form = new QFormLayout();
    m_host->setObjectName(QStringLiteral("CalibrationHost"));
    m_port->setObjectName(QStringLiteral("CalibrationPort"));
    // The range goes in before the value, because a spin box starts at 0 to 99 and would cut a
    // port such as 5000 to 99. A proposed port of 0 shows as 1.
    m_port->setRange(1, 65535);
    m_port->setValue(proposed.port);
    form->addRow(QStringLiteral("&Host:"), m_host);
    form->addRow(QStringLiteral("&Port:"), m_port);
    m_tolerance->setObjectName(QStringLiteral("CheckTolerance"));
    m_tolerance->setRange(0, PatchVerifier::kMaxTolerance);
    m_tolerance->setValue(proposed.tolerance);
    m_tolerance->setSuffix(QStringLiteral(" codes"));
    m_tolerance->setToolTip(
        QStringLiteral("With Verify Patches with the Analyzer on, a patch whose measured codes "
                       "differ from the expected ones by no more than this is verified."));
    form->addRow(QStringLiteral("Check &tolerance:"), m_tolerance);
    column->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_connect = buttons->button(QDialogButtonBox::Ok);
    m_connect->setText(QStringLiteral("Connect"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An address with no host cannot be tried.
    auto check = [this] { m_connect->setEnabled(!m_host->text().trimmed().isEmpty()); };
    connect(m_host, &QLineEdit::textChanged, this, check);
    // The proposed host was set before the signal was connected, so the first state of the button
    // needs this call.
    check();
}

// Trims the host just as the button's check does, so " host " comes back as "host" and an accepted
// host is not empty. The port's range of 1 to 65535 makes the narrowing cast lossless.
CalibrationAddress CalibrationDialog::address() const {
    return {m_host->text().trimmed(), static_cast<std::uint16_t>(m_port->value()),
            m_tolerance->value()};
}

std::optional<CalibrationAddress> askCalibrationAddress(const CalibrationAddress& proposed,
                                                        QWidget* parent) {
    CalibrationDialog dialog(proposed, parent);
    // Blocks in an event loop of its own until the user accepts or rejects; closing the window
    // counts as rejecting.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.address();
}

}  // namespace kvr
