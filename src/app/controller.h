// The controller of the one main window: owns the generator state, every panel of the window, the
// command channel and the feature handlers, and runs start-up and shutdown. Runs headless.
#pragma once

#include <string>

#include "analyzer/analyzer_panel.h"
#include "app/preferences_file.h"
#include "hdr/hdr_panel.h"
#include "history/history_list.h"
#include "link/clock.h"
#include "link/command_channel.h"
#include "link/connection.h"
#include "link/console.h"
#include "link/link_panel.h"
#include "link/serial_port.h"
#include "patterns/pattern_modifiers.h"
#include "patterns/pattern_selection.h"
#include "state/dialogs.h"
#include "state/generator_state.h"
#include "userlevels/user_levels_panel.h"

namespace kvr {

class Controller {
public:
    // preferencesFolder: empty = the platform's standard preferences folder.
    Controller(SerialPort& port, Clock& clock, Dialogs& dialogs,
               std::string preferencesFolder = {});
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    GeneratorState state;
    LinkPanel link;
    UserLevelsPanel userLevels;
    HdrPanel hdr;
    AnalyzerPanel analyzer;
    CommandChannel channel;
    Connection connection;
    Console console;
    HistoryList history;
    PatternSelection patternSelection;
    PatternModifiers patternModifiers;
    PreferencesFile preferences;

    // The application's open handling: the default checkmarks.
    void openApplication();
    // The main window's opening sequence: find the unit, restore the history list.
    void openWindow();
    // The main window's closing: close and flush the port, save the history list.
    void closeWindow();
    // The menu-enabling pass, run before any menu opens and after every handler.
    void EnableMenuItems();

private:
    SerialPort& m_port;
};

}  // namespace kvr
