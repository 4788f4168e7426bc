// Finding the unit among the serial ports, the firmware gate, the edition, the port and baud lists,
// reconnecting and the identity queries. Decides Authorized (demo mode) and learns the edition.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/command_channel.h"
#include "link/link_panel.h"
#include "link/serial_port.h"
#include "panel/dialogs.h"
#include "panel/notifier.h"

namespace kvr {

class Connection {
public:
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

    // The command log's line after a port asked during the scan but not waited for.
    static constexpr std::string_view kNotWaitedForNote =
        "Not waited for: the KVR-4100 answered on an earlier port";

    static constexpr std::string_view kConnectedNo = "No";
    static constexpr std::string_view kConnectedTrue = "True";
    static constexpr std::string_view kConnectedFalse = "False";

    // Wires the port list, baud list, reconnect and identity buttons of the panel to their
    // handlers, and shows a failed link as not connected.
    Connection(CommandChannel& channel, LinkPanel& panel, Dialogs& dialogs);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() = default;

    void ScanPorts();
    void PortPopup_Change();
    void CheckVersion();
    void BaudPopup_Open();
    void BaudPopup_Change();
    void ConnectPB_Action();
    // Model_PB, IDPB, Gen_Version_PB, Anz_Version_PB: clear RxText, then ask the unit.
    void identityQuery(std::string_view command);

    // Every scan ends by asking for the model: true for the Kestrel Summit edition.
    Notifier<bool> editionFound;

private:
    enum class Connected { No, True, False };

    // Where the scan found the unit (-1: nowhere) and why the ports that did not open failed.
    struct ScanOutcome {
        int foundAt = -1;
        std::vector<OpenFailure> failures;
    };

    // Refills the port list with the ports found.
    void listPorts(const std::vector<std::string>& names);
    // Asks every port at once for the version and chooses the first in the list that answers as a
    // KVR-4100.
    ScanOutcome findUnit(const std::vector<std::string>& names);
    // Demo mode, "False", and the message that says why; returns the ports' failures for the
    // reply area.
    std::string reportNoUnit(int portCount, const std::vector<OpenFailure>& failures);
    void setConnected(Connected connected);
    // Applies the selected row's rate; false when no rate row is selected.
    bool applySelectedBaud();

    CommandChannel& m_channel;
    LinkPanel& m_panel;
    Dialogs& m_dialogs;
    // What Connected_Text shows.
    Connected m_connected = Connected::No;
    // The port count of the listing the scan just made, while the scan selects the port it found:
    // that selection reopens a port of this very listing, so the system's ports are not listed
    // again. Unset for a port the user picks, which may be gone since the last listing.
    std::optional<int> m_scanListingPorts;
    Subscription m_linkLost;
};

}  // namespace kvr
