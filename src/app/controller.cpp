#include "app/controller.h"

#include "analyzer/result_table.h"

namespace kvr {

Controller::Controller(SerialPort& port, Clock& clock, Dialogs& dialogs,
                       std::string preferencesFolder)
    : channel(port, clock, link.RxText),
      connection(channel, link, dialogs, state.KestrelSummit),
      console(channel, link),
      history(state, dialogs),
      patternSelection(state, channel, history),
      patternModifiers(state, channel),
      preferences(dialogs, std::move(preferencesFolder)),
      m_port(port) {
    // The controls' own opening handlers run when the window is built, before its opening sequence.
    connection.BaudPopup_Open();
    TLB_Open(analyzer.TLB);
}

void Controller::openApplication() {
    state.setDefaultMarks();
}

void Controller::openWindow() {
    connection.ScanPorts();
    preferences.OpenPrefFile(history.User_LB);
    // The pattern catalogue is constant data, ready before any menu can be used.
}

void Controller::closeWindow() {
    m_port.close();
    m_port.flush();
    preferences.SavePrefFile(history.User_LB);
}

void Controller::EnableMenuItems() {
    // Items created with automatic enabling are enabled; the format, output and HDR rules that
    // disable some of them are applied here as they are built.
    auto enableAll = [](MenuItemArray& array) {
        for (int i = 0; i < array.count(); ++i) {
            array.setEnabled(i, array.autoEnable());
        }
    };
    enableAll(state.Output);
    enableAll(state.DeepColor);
    enableAll(state.Gray2Color);
    for (auto* format : state.formatArrays()) {
        enableAll(*format);
    }
    enableAll(state.WSize);
    enableAll(state.CBSize);
    enableAll(state.GS_PLUGE);
    for (auto& pattern : state.patterns) {
        enableAll(pattern);
    }
}

}  // namespace kvr
