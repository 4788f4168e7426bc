// The controller of the one main window: owns the generator state, every panel of the window, the
// command channel and the feature handlers, and runs start-up and shutdown. Runs headless.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analyzer/analyzer_panel.h"
#include "analyzer/analyzer_settings.h"
#include "analyzer/measurement_runs.h"
#include "analyzer/quick_setup.h"
#include "analyzer/result_files.h"
#include "app/history_autosave.h"
#include "app/preferences_file.h"
#include "app/qt_timer.h"
#include "calibration/calibration_client.h"
#include "calibration/calibration_panel.h"
#include "calibration/patch_source.h"
#include "calibration/patch_verifier.h"
#include "hdr/colour_space.h"
#include "hdr/hdr_modes.h"
#include "hdr/hdr_panel.h"
#include "hdr/primaries_presets.h"
#include "history/history_files.h"
#include "history/history_list.h"
#include "history/history_replay.h"
#include "link/clock.h"
#include "link/command_channel.h"
#include "link/command_log.h"
#include "link/connection.h"
#include "link/console.h"
#include "link/link_panel.h"
#include "link/serial_port.h"
#include "panel/dialogs.h"
#include "patterns/pattern_modifiers.h"
#include "patterns/pattern_selection.h"
#include "signal/channel_selection.h"
#include "signal/format_selection.h"
#include "signal/output_selection.h"
#include "state/generator_state.h"
#include "userlevels/user_levels.h"
#include "userlevels/user_levels_panel.h"
#include "userlevels/user_patterns.h"
#include "userlevels/window_border.h"

namespace kvr {

inline constexpr std::string_view kUnkeptHistoryQuestion =
    "This window's history list is not kept in the preferences file: another KVR-4100 Desktop "
    "window keeps its own there. Save this window's list to a history file before it closes?";
inline constexpr std::string_view kSaveUnkeptHistory = "Save History...";
inline constexpr std::string_view kDiscardUnkeptHistory = "Don't Save";

class Controller {
    // Declared first: the autosave and the calibration client below hold them.
    QtTimer m_saveTimer;
    QtTimer m_calibrationRetryTimer;

public:
    // preferencesFolder: empty = the platform's standard preferences folder.
    // calibrationConnection: the calibration client's byte stream, makePosixTcpConnection() in the
    // programs; without one connecting to the calibration software fails and says why.
    Controller(SerialPort& port, Clock& clock, Dialogs& dialogs, std::string preferencesFolder = {},
               std::unique_ptr<NetworkConnection> calibrationConnection = nullptr);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
    ~Controller() = default;

    GeneratorState state;
    LinkPanel link;
    UserLevelsPanel userLevels;
    HdrPanel hdr;
    AnalyzerPanel analyzer;
    CommandChannel channel;
    CommandLog commandLog;
    Connection connection;
    Console console;
    HistoryList history;
    HistoryFiles historyFiles;
    HistoryReplay historyReplay;
    PatternSelection patternSelection;
    PatternModifiers patternModifiers;
    FormatSelection formatSelection;
    OutputSelection outputSelection;
    ChannelSelection channelSelection;
    UserLevels levels;
    UserPatterns userPatterns;
    WindowBorder windowBorder;
    ColourSpace colourSpace;
    HdrModes hdrModes;
    PrimariesPresets primariesPresets;
    PreferencesFile preferences;
    HistoryAutosave historyAutosave;
    AnalyzerSettings analyzerSettings;
    QuickSetup quickSetup;
    MeasurementRuns analyzerRuns;
    ResultFiles resultFiles;
    CalibrationPanel calibrationPanel;
    PatchSource patchSource;
    PatchVerifier patchVerifier;
    CalibrationClient calibration;

    // The whole opening, in order: find the unit (port scan, firmware gate, identity), restore the
    // history list from the preferences file (unless another running window keeps it), set the
    // default checkmarks, and run the first enabling pass. The pattern catalogue is constant data,
    // ready before any of it. Sends nothing that configures the generator.
    void start();
    // For the window, right after construction: starts on another CPU what start() will need from
    // the disk (the preferences file's lock, the serial ports' lock files as they open) while the
    // window is built.
    void prepareStart();
    // The closing: close and flush the port, save the history list and let the preferences file
    // go. The window runs it once.
    void shutdown();
    // The menu-enabling pass, run before any menu of the menu bar opens and before a keyboard
    // shortcut acts: the availability rules applied to the generator state.
    void EnableMenuItems();
    // "Save Log...": asks for a text file and writes the command log to it.
    void saveCommandLog();

private:
    SignalControls signalControls();

    SerialPort& m_port;
    Dialogs& m_dialogs;
    Subscription m_replyArea;
    Subscription m_edition;
};

}  // namespace kvr
