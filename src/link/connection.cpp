#include "link/connection.h"

#include <string>
#include <vector>

#include "link/unit_contract.h"

namespace kvr {

namespace {
constexpr std::string_view kConnectedTrue = "True";
constexpr std::string_view kConnectedFalse = "False";
}  // namespace

Connection::Connection(CommandChannel& channel, LinkPanel& panel, Dialogs& dialogs,
                       bool& kestrelSummit)
    : m_channel(channel), m_panel(panel), m_dialogs(dialogs), m_kestrelSummit(kestrelSummit) {
    m_panel.PortPopup.setHandler([this](int) { PortPopup_Change(); });
    m_panel.BaudPopup.setHandler([this](int) { BaudPopup_Change(); });
    m_panel.ConnectPB.setHandler([this] { ConnectPB_Action(); });
    m_panel.IDPB.setHandler([this] { identityQuery(kIdQuery); });
    m_panel.Model_PB.setHandler([this] { identityQuery(kModelQuery); });
    m_panel.Gen_Version_PB.setHandler([this] { identityQuery(kVersionQuery); });
    m_panel.Anz_Version_PB.setHandler([this] { identityQuery(kAnalyzerVersionQuery); });
}

int Connection::countPorts() {
    return static_cast<int>(m_channel.Serial1().portNames().size());
}

void Connection::ScanPorts() {
    SerialPort& port = m_channel.Serial1();
    const std::vector<std::string> names = port.portNames();
    m_serialPortCount = static_cast<int>(names.size());

    m_panel.PortPopup.clear();
    if (m_serialPortCount < 1) {
        m_panel.PortPopup.addRow("none");
    } else {
        for (int i = 0; i < m_serialPortCount; ++i) {
            m_panel.PortPopup.addRow(std::to_string(i) + "  " + names[i]);
        }
    }
    m_panel.TxText.requestFocus();
    m_channel.setAuthorized(true);

    bool found = false;
    for (int i = 0; i < m_serialPortCount; ++i) {
        port.close();
        port.flush();
        port.bind(i);
        if (!port.open()) {
            continue;
        }
        m_channel.SendCmdWOAuth(kVersionQuery);
        if (isUnitVersionReply(m_channel.Reply())) {
            m_panel.Connected_Text.setText(std::string(kConnectedTrue));
            // The list was just refilled with nothing selected, so this is a change and runs
            // PortPopup_Change: the port is reopened and the firmware gate decides demo mode.
            m_panel.PortPopup.select(i);
            found = true;
            break;
        }
    }

    if (!found) {
        m_channel.setAuthorized(false);
        // "False" first, so that selecting the last row below changes nothing else.
        m_panel.Connected_Text.setText(std::string(kConnectedFalse));
        m_panel.PortPopup.select(m_serialPortCount - 1);
        m_dialogs.showMessage(kNoUnitMessage);
    }

    m_channel.SendCmdWOAuth(kModelQuery);
    m_kestrelSummit = isSummitModel(m_channel.Reply());
}

void Connection::PortPopup_Change() {
    // After a failed scan or identity check only ConnectPB finds the unit again.
    if (m_panel.Connected_Text.text() == kConnectedFalse) {
        return;
    }
    SerialPort& port = m_channel.Serial1();
    port.close();
    port.flush();
    m_serialPortCount = countPorts();
    m_selectedIndex = m_panel.PortPopup.selected();

    if (m_selectedIndex >= m_serialPortCount) {
        m_dialogs.showMessage(kCheckUsbMessage);
        return;
    }
    if (m_selectedIndex < 0) {
        m_dialogs.showMessage(std::string(kInvalidPortMessage) + std::to_string(m_selectedIndex));
        return;
    }

    port.bind(m_selectedIndex);
    const bool opened = port.open();
    m_panel.Connected_Text.setText(std::string(opened ? kConnectedTrue : kConnectedFalse));
    if (opened) {
        CheckVersion();
    }
}

void Connection::CheckVersion() {
    // The query must go out even from demo mode.
    m_channel.setAuthorized(true);
    m_channel.SendCommand(kVersionQuery);
    const std::string reply = m_channel.Reply();

    if (!isUnitVersionReply(reply)) {
        m_panel.Connected_Text.setText(std::string(kConnectedFalse));
        m_panel.Connected_Text.repaintNow();
        m_channel.setAuthorized(false);
        m_dialogs.showMessage(kNotConnectedMessage);
        return;
    }

    const int firmware = firmwareNumber(reply);
    if (firmware >= kOldestSupportedFirmware && firmware <= kNewestSupportedFirmware) {
        return;
    }
    // The unit is there, but its commands may not mean what this program expects.
    m_channel.setAuthorized(false);
    m_panel.Connected_Text.setText(std::string(kConnectedTrue));
    m_panel.Connected_Text.repaintNow();
    const std::string_view advice =
        firmware < kOldestSupportedFirmware ? kOldFirmwareText : kNewFirmwareText;
    m_dialogs.showMessage(firmwareQuote(reply) + std::string(advice));
}

bool Connection::applySelectedBaud() {
    const int row = m_panel.BaudPopup.selected();
    if (row < 0 || row >= static_cast<int>(kBaudRates.size())) {
        return false;
    }
    m_channel.Serial1().setBaudRate(kBaudRates[static_cast<std::size_t>(row)]);
    return true;
}

void Connection::BaudPopup_Open() {
    applySelectedBaud();
}

void Connection::BaudPopup_Change() {
    // Reset so that an already open port takes the new rate; the unit is found again only through
    // ConnectPB.
    if (applySelectedBaud()) {
        m_channel.Serial1().reset();
    }
}

void Connection::ConnectPB_Action() {
    ScanPorts();
}

void Connection::identityQuery(std::string_view command) {
    m_panel.RxText.setText({});
    m_panel.RxText.repaintNow();
    m_channel.SendCmdWOAuth(command);
}

}  // namespace kvr
