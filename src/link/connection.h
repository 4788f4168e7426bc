// Finding the unit among the serial ports, the firmware gate, the edition, the port and baud lists,
// reconnecting and the identity queries. Decides Authorized (demo mode) and KestrelSummit.
#pragma once

#include <array>
#include <string_view>

#include "link/command_channel.h"
#include "link/link_panel.h"
#include "link/serial_port.h"
#include "panel/dialogs.h"

namespace kvr {

class Connection {
public:
    // The rates of BaudPopup, row by row.
    static constexpr std::array<int, 5> kBaudRates = {9600, 19200, 38400, 115200, 230400};

    static constexpr std::string_view kVersionQuery = "ver?";
    static constexpr std::string_view kModelQuery = "Model?";
    static constexpr std::string_view kIdQuery = "id?";
    static constexpr std::string_view kAnalyzerVersionQuery = "@ver?";

    static constexpr std::string_view kNoUnitMessage =
        "No KVR-4100 Connected - Check Connections and Power, then Restart this Program";
    static constexpr std::string_view kCheckUsbMessage = "Check USB connection";
    static constexpr std::string_view kInvalidPortMessage =
        "Error opening serial port. Invalid serial Port:";
    static constexpr std::string_view kNotConnectedMessage =
        "Not connected to a KVR-4100\n"
        "\n"
        " \n"
        "\n"
        "This program will now run in demo mode.";
    // Both firmware messages begin with the quoted start of the unit's answer.
    static constexpr std::string_view kOldFirmwareText =
        "\n"
        "\n"
        "This program requires a later KVR-4100 firmware version.\n"
        "Please update the KVR-4100 firmware.\n"
        "\n"
        "This program will now run in demo mode without sending commands to the KVR-4100.";
    static constexpr std::string_view kNewFirmwareText =
        "\n"
        "\n"
        "This KVR-4100 requires a later KVR-4100 Desktop version.\n"
        "Please update the KVR-4100 Desktop application.\n"
        "\n"
        "This program will now run in demo mode without sending commands to the KVR-4100.";

    // Wires the port list, baud list, reconnect and identity buttons of the panel to their
    // handlers.
    Connection(CommandChannel& channel, LinkPanel& panel, Dialogs& dialogs, bool& kestrelSummit);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void ScanPorts();
    void PortPopup_Change();
    void CheckVersion();
    void BaudPopup_Open();
    void BaudPopup_Change();
    void ConnectPB_Action();
    // Model_PB, IDPB, Gen_Version_PB, Anz_Version_PB: clear RxText, then ask the unit.
    void identityQuery(std::string_view command);

    int SerialPortCount() const { return m_serialPortCount; }
    int SelectedIndex() const { return m_selectedIndex; }

private:
    int countPorts();
    // Applies the selected row's rate; false when no rate row is selected.
    bool applySelectedBaud();

    CommandChannel& m_channel;
    LinkPanel& m_panel;
    Dialogs& m_dialogs;
    bool& m_kestrelSummit;
    int m_serialPortCount = 0;
    int m_selectedIndex = 0;
};

}  // namespace kvr
