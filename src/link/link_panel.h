// The controls of the "USB " tab: port and baud lists, connection label, identity buttons and the
// command console's fields.
#pragma once

#include <string>

#include "panel/popup_list.h"
#include "panel/push_button.h"
#include "panel/text_control.h"

namespace kvr {

struct LinkPanel {
    PopupList PortPopup{{"none"}, 0};
    PopupList BaudPopup{{"9600", "19200", "38400", "115200", "230400"}, 3};
    Label Connected_Text{"No"};
    PushButton ConnectPB{"Reconnect After KVR-4100 Power Cycled"};
    PushButton IDPB{"ID #"};
    PushButton Model_PB{"Model"};
    PushButton Gen_Version_PB{"Gen Version"};
    PushButton Anz_Version_PB{"Anz Version"};
    TextField TxText;
    TextArea RxText;
};

}  // namespace kvr
