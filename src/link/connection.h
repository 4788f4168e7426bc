// Finding the unit among the serial ports, the firmware gate, the edition, the port and baud lists,
// reconnecting and the identity queries. Decides Authorized (demo mode) and KestrelSummit.
#pragma once

#include <string_view>

#include "link/command_channel.h"
#include "link/link_panel.h"
#include "link/serial_port.h"
#include "state/dialogs.h"

namespace kvr {

class Connection {
public:
    // Wires the port list, baud list, reconnect and identity buttons of the panel to their
    // handlers.
    Connection(CommandChannel& channel, LinkPanel& panel, Dialogs& dialogs, bool& kestrelSummit);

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
    CommandChannel& m_channel;
    LinkPanel& m_panel;
    Dialogs& m_dialogs;
    bool& m_kestrelSummit;
    int m_serialPortCount = 0;
    int m_selectedIndex = 0;
};

}  // namespace kvr
