// "Verify Patches with the Analyzer": after each patch's commands, reads the analyzer back and
// compares what it measured with what the patch asked for, converted as the measurement runs
// convert. Says the verdict in the check line and the command log, keeps the session's counts and
// report, and never takes a patch back: the calibration software decides what to do.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "analyzer/analyzer_query.h"
#include "calibration/calibration_panel.h"
#include "calibration/patch_check.h"
#include "calibration/patch_report.h"
#include "calibration/patch_source.h"
#include "link/command_channel.h"
#include "link/command_log.h"
#include "panel/dialogs.h"
#include "panel/notifier.h"

namespace kvr {

class PatchVerifier {
public:
    using Today = std::function<std::chrono::year_month_day()>;
    // A tolerance past any code of a 12-bit analyzer would verify everything.
    static constexpr int kMaxTolerance = 4095;

    struct Counts {
        int checked = 0;
        int mismatched = 0;
        int noReply = 0;
        int notCompared = 0;
    };

    // Observes the source's patches and the channel's lines (a format, output or deep-colour
    // command makes the analyzer's input be asked again); installs the handlers of VerifyPatches
    // and SavePatchReport.
    PatchVerifier(CalibrationPanel& panel, PatchSource& source, CommandChannel& channel,
                  CommandLog& log, Dialogs& dialogs, Today today);
    PatchVerifier(const PatchVerifier&) = delete;
    PatchVerifier& operator=(const PatchVerifier&) = delete;
    ~PatchVerifier() = default;

    // Codes a measured value may differ from the expected one and still be verified, 0 to
    // kMaxTolerance.
    void setTolerance(int codes);
    int tolerance() const { return m_tolerance; }

    const Counts& counts() const { return m_counts; }
    const PatchReport& report() const { return m_report; }

    // Reads the analyzer for a patch just shown and records the verdict; what the source's
    // notification runs while VerifyPatches is ticked.
    void check(const ShownPatch& shown);
    // "Save Patch Report...": asks for a CSV file and writes the session's rows to it.
    void SavePatchReport_Action();

private:
    // The analyzer's input and depth, asked when not known since the last change; none when a
    // query failed, with `why` saying how.
    std::optional<AnalyzerInput> analyzerInput(std::string& why);
    std::string failureText(std::string_view query, const AnalyzerAnswer& answer) const;
    void startSession();
    void record(const ShownPatch& shown, const PatchComparison* comparison,
                const std::optional<AnalyzerInput>& input);
    // The verdict with `detail` in the check line and `logDetail` in the command log's Check row.
    void say(const std::string& verdict, int number, const std::string& detail,
             const std::string& logDetail);
    std::string countsText() const;
    void updateVisibility();

    CalibrationPanel& m_panel;
    CommandChannel& m_channel;
    CommandLog& m_log;
    Dialogs& m_dialogs;
    Today m_today;
    int m_tolerance = 0;
    std::optional<AnalyzerInput> m_input;
    Counts m_counts;
    PatchReport m_report;
    Subscription m_shown;
    Subscription m_session;
    Subscription m_lines;
    Subscription m_linkLost;
    Subscription m_calibrationLine;
};

}  // namespace kvr
