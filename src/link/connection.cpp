// PLACEHOLDER until the connection handlers land: keeps the build linking.
#include "link/connection.h"

namespace kvr {

Connection::Connection(CommandChannel& channel, LinkPanel& panel, Dialogs& dialogs,
                       bool& kestrelSummit)
    : m_channel(channel), m_panel(panel), m_dialogs(dialogs), m_kestrelSummit(kestrelSummit) {}
void Connection::ScanPorts() {}
void Connection::PortPopup_Change() {}
void Connection::CheckVersion() {}
void Connection::BaudPopup_Open() {}
void Connection::BaudPopup_Change() {}
void Connection::ConnectPB_Action() {}
void Connection::identityQuery(std::string_view) {}

}  // namespace kvr
