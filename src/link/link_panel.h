// The controls of the "USB " tab: port and baud lists, connection label, identity buttons and the
// command console's fields.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "panel/popup_list.h"
#include "panel/push_button.h"
#include "panel/text_control.h"

namespace kvr {

// The rates of BaudPopup, row by row; the list's captions are these numbers.
inline constexpr std::array<int, 5> kBaudRates = {9600, 19200, 38400, 115200, 230400};
// 115200, the rate the unit is recommended to use.
inline constexpr int kDefaultBaudRow = 3;

inline std::vector<std::string> baudRows() {
    std::vector<std::string> rows;
    rows.reserve(kBaudRates.size());
    for (int rate : kBaudRates) {
        rows.push_back(std::to_string(rate));
    }
    return rows;
}

struct LinkPanel {
    PopupList PortPopup{{"none"}, 0};
    PopupList BaudPopup{baudRows(), kDefaultBaudRow};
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
