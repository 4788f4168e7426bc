/*
 * Reads the analyzer back after a patch is shown, compares its measurement with the patch's levels
 * and reports the verdict in a label, the command log and a report that can be saved as CSV. A
 * patch notification leads to check(), which gets the analyzer's input type and depth, asks for
 * the measurement, stores a row through record() and words the verdict through say(). Input type
 * and depth are cached in m_input, which is emptied when a format-changing line is sent, the link
 * is lost, a session starts or the checkbox is toggled. Counters are raised before say(), because
 * its text includes them.
 */
#include "calibration/patch_verifier.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "analyzer/result_export.h"
#include "files/atomic_write.h"
#include "link/unit_contract.h"
#include "panel/number_text.h"
#include "state/generator_tables.h"

namespace kvr {

namespace {

// A line that changes what the generator puts on the cable: a format, its frame rate, an output
// colour format (with the 4:2:2 depth sent before it) or a deep colour. The analyzer's input type
// and depth may follow it, so they are asked again.
bool changesSignalFormat(std::string_view line) {
    for (const auto& row : kOutputTable) {
        // An empty sentBefore is skipped, since an empty line would otherwise equal it and pass
        // for a format change. The frame rate commands below are guarded for the same reason.
        if (line == row.command || (!row.sentBefore.empty() && line == row.sentBefore)) {
            return true;
        }
    }
    for (const auto& row : kDeepColorTable) {
        if (line == row.command) {
            return true;
        }
    }
    for (const auto& table : kFormatTables) {
        if (!table.frameRateCommand.empty() && line == table.frameRateCommand) {
            return true;
        }
        for (const auto& row : table.rows) {
            if (line == row.command ||
                (!row.frameRateCommand.empty() && line == row.frameRateCommand)) {
                return true;
            }
        }
    }
    return false;
}

std::string tripleText(const std::array<std::int64_t, 3>& values) {
    return plainNumber(values[0]) + ',' + plainNumber(values[1]) + ',' + plainNumber(values[2]);
}

// "expected 940,64,512 measured 846,58,461"; of YCbCr input only Y is compared.
std::string valuesText(const PatchComparison& comparison, bool rgb) {
    if (rgb) {
        return "expected " + tripleText(comparison.expected) + " measured " +
               tripleText(comparison.measured);
    }
    return "expected Y " + plainNumber(comparison.expected[0]) + " measured Y " +
           plainNumber(comparison.measured[0]);
}

constexpr std::string_view kNotComparedReason =
    "the analyzer reads YCbCr, which only a grey patch can be compared with";

}  // namespace

PatchVerifier::PatchVerifier(CalibrationPanel& panel, PatchSource& source, CommandChannel& channel,
                             CommandLog& log, Dialogs& dialogs, Today today)
    : m_panel(panel),
      m_channel(channel),
      m_log(log),
      m_dialogs(dialogs),
      m_today(std::move(today)),
      m_report(channel.clock().now()) {
    // The box is read again for each patch, so patches shown while it is unticked are neither
    // counted nor given a report row.
    m_shown = source.patchShown.connect([this](const ShownPatch& shown) {
        if (m_panel.VerifyPatches.isChecked()) {
            check(shown);
        }
    });
    m_session = source.sessionStarted.connect([this] { startSession(); });
    m_lines = channel.exchanged.connect([this](const ChannelEvent& event) {
        // Only sent lines can change the format; an event of another kind leaves the cached input
        // alone.
        if (event.kind != ChannelEvent::Kind::Sent) {
            return;
        }
        std::string_view line = event.text;
        // The tables are compared by whole-string equality, so one trailing carriage return has to
        // go first or a sent command would not match its row.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (changesSignalFormat(line)) {
            m_input.reset();
        }
    });
    m_linkLost = channel.linkLost.connect([this] { m_input.reset(); });
    m_calibrationLine = m_panel.Calibration_LBL.changed.connect([this] { updateVisibility(); });
    m_panel.VerifyPatches.setHandler([this](bool) {
        // Whatever changed on the unit while no patch was read back is asked afresh.
        m_input.reset();
        updateVisibility();
    });
    m_panel.SavePatchReport.setHandler([this] { SavePatchReport_Action(); });
    // Stays disabled until record() adds the first row, so an empty report is not offered for
    // saving.
    m_panel.SavePatchReport.setEnabled(false);
}

void PatchVerifier::setTolerance(int codes) {
    // Out-of-range values are pulled to the nearest limit instead of refused: -3 becomes 0 and
    // 5000 becomes 4095.
    m_tolerance = std::clamp(codes, 0, kMaxTolerance);
}

void PatchVerifier::startSession() {
    // Counts, report and cached input are dropped together, so that the first patch of the new
    // session asks the analyzer afresh and its figures start from zero.
    m_input.reset();
    m_counts = {};
    m_report.clear();
    m_panel.SavePatchReport.setEnabled(false);
    m_panel.Check_LBL.setText("no patch checked yet");
    updateVisibility();
}

void PatchVerifier::updateVisibility() {
    // The check line needs both the ticked box and a visible calibration line, which is why a
    // change of either one calls this method.
    m_panel.Check_LBL.setVisible(m_panel.VerifyPatches.isChecked() &&
                                 m_panel.Calibration_LBL.isVisible());
    if (m_panel.Check_LBL.text().empty()) {
        m_panel.Check_LBL.setText("no patch checked yet");
    }
}

std::string PatchVerifier::failureText(std::string_view query, const AnalyzerAnswer& answer) const {
    // The order decides the wording: an error reply proves the unit answered, so it is quoted
    // before demo mode or a lost link is considered. A timeout is what remains when none of those
    // explains the failure.
    if (answer.status == StepStatus::Error) {
        return std::string(query) + " answered " + answer.reply;
    }
    if (!m_channel.Authorized()) {
        return "demo mode, nothing is sent to the unit";
    }
    if (m_channel.linkDown()) {
        return std::string(query) + " not sent, the link is down";
    }
    return std::string(query) + " timed out";
}

std::optional<AnalyzerInput> PatchVerifier::analyzerInput(std::string& why) {
    if (m_input) {
        return m_input;
    }
    const AnalyzerAnswer inType = askAnalyzer(m_channel, kInTypeQuery);
    if (inType.status != StepStatus::Ok) {
        why = failureText(kInTypeQuery, inType);
        return std::nullopt;
    }
    const AnalyzerAnswer depth = askAnalyzer(m_channel, kBitDepthQuery);
    if (depth.status != StepStatus::Ok) {
        why = failureText(kBitDepthQuery, depth);
        return std::nullopt;
    }
    // Stored only after both queries succeeded. If the depth query fails, nothing is cached and
    // the next patch asks for both again, so a type is never paired with an older depth.
    m_input = AnalyzerInput{isRgbInput(inType.reply), analyzerDepth(depth.reply)};
    return m_input;
}

void PatchVerifier::check(const ShownPatch& shown) {
    // Counted before anything is asked, so a patch whose queries fail still shows among the
    // checked ones.
    ++m_counts.checked;
    std::string why;
    const std::optional<AnalyzerInput> input = analyzerInput(why);
    std::optional<PatchComparison> comparison;
    // Without a known input the measurement is not requested, and `why` keeps the reason from
    // analyzerInput().
    if (input) {
        const AnalyzerAnswer answer = askAnalyzer(m_channel, kMeasureQuery);
        if (answer.status == StepStatus::Ok) {
            const PatchCommands& commands = shown.commands;
            const int bits = commands.mode == UserValueMode::EightBit ? 8 : 10;
            comparison = comparePatch(commands.levels, bits, *input, measuredTriple(answer.reply),
                                      m_tolerance);
        } else {
            why = failureText(kMeasureQuery, answer);
        }
    }
    // Recorded whatever the outcome; a null comparison leaves the row's measured fields and status
    // at their defaults.
    record(shown, comparison ? &*comparison : nullptr, input);

    if (!comparison) {
        ++m_counts.noReply;
        say(std::string(kNoReplyText), shown.number, why, why);
        return;
    }
    // A comparison exists only if the input was known, so `input` holds a value from here on.
    const bool rgb = input->rgb;
    const std::string depthText = " (" + std::string(rgb ? "RGB" : "YCbCr") + ' ' +
                                  std::to_string(input->depth) + "-bit analyzer)";
    switch (comparison->status) {
        case CheckStatus::Verified:
            // A long session logs one of these per patch: the row says the least that is still the
            // whole verdict.
            say("verified", shown.number, valuesText(*comparison, rgb) + depthText,
                "measured " + tripleText(comparison->measured));
            break;
        case CheckStatus::Mismatch: {
            ++m_counts.mismatched;
            const std::string detail = valuesText(*comparison, rgb) + depthText;
            say("mismatch", shown.number, detail, detail);
            break;
        }
        case CheckStatus::NotCompared:
        // A comparison that itself carries NoReply is counted as not compared; the noReply counter
        // covers only patches for which no comparison was made.
        case CheckStatus::NoReply: {
            ++m_counts.notCompared;
            const std::string detail = std::string(kNotComparedReason) + ", measured " +
                                       tripleText(comparison->measured) + depthText;
            say("not compared", shown.number, detail, detail);
            break;
        }
    }
}

void PatchVerifier::record(const ShownPatch& shown, const PatchComparison* comparison,
                           const std::optional<AnalyzerInput>& input) {
    PatchReportRow row;
    row.number = shown.number;
    row.receivedMs = m_report.sinceStartMs(shown.received);
    row.shownMs = m_report.sinceStartMs(shown.shown);
    row.requested = {shown.patch.color.red, shown.patch.color.green, shown.patch.color.blue};
    // The same rule as in check(): 8 bits in EightBit mode, 10 in any other, so the row states the
    // depth the levels were compared at.
    row.bits = shown.commands.mode == UserValueMode::EightBit ? 8 : 10;
    for (std::size_t c = 0; c < 3; ++c) {
        row.levels[c] = static_cast<std::int16_t>(shown.commands.levels[c]);
    }
    if (comparison != nullptr && input) {
        row.status = comparison->status;
        row.rgbInput = input->rgb;
        row.analyzerDepth = static_cast<std::uint8_t>(input->depth);
        for (std::size_t c = 0; c < 3; ++c) {
            // The measurement is 64 bits wide and the row's field 32, so an oversized value is
            // held at the limit instead of wrapping: 3000000000 is stored as 2147483647.
            row.measured[c] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                comparison->measured[c], std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
        }
        for (int c = 0; c < 3; ++c) {
            if (comparison->compared[static_cast<std::size_t>(c)]) {
                // Bit c stands for component c: if only the first was compared the mask is 1, and
                // if all three were it is 1 + 2 + 4 = 7.
                row.comparedMask = static_cast<std::uint8_t>(row.comparedMask | (1U << c));
            }
        }
    }
    m_report.add(row);
    m_panel.SavePatchReport.setEnabled(true);
}

std::string PatchVerifier::countsText() const {
    std::string text = std::to_string(m_counts.checked) + " checked, " +
                       std::to_string(m_counts.mismatched) + " mismatched, " +
                       std::to_string(m_counts.noReply) + " no reply";
    // The last count appears only when it is not zero, as in "12 checked, 1 mismatched, 0 no
    // reply, 2 not compared".
    if (m_counts.notCompared > 0) {
        text += ", " + std::to_string(m_counts.notCompared) + " not compared";
    }
    return text;
}

void PatchVerifier::say(const std::string& verdict, int number, const std::string& detail,
                        const std::string& logDetail) {
    const std::string patch = "patch " + std::to_string(number);
    // The log row leads with the patch, as in "patch 7 verified: measured 940,64,512", while the
    // label leads with the verdict and ends with the patch number and the running counts.
    m_log.note(m_channel.clock().now(), patch + ' ' + verdict + ": " + logDetail,
               LogEntry::Kind::Check);
    m_panel.Check_LBL.setText(verdict + ": " + detail + " (" + patch + "; " + countsText() + ')');
    updateVisibility();
}

void PatchVerifier::SavePatchReport_Action() {
    // The date in the proposed name is asked for at the moment of saving, so a program left
    // running past midnight proposes the new day.
    const auto path = m_dialogs.chooseSaveFile(proposedDatedName("patches", m_today(), "csv"),
                                               Dialogs::FileType::Csv);
    if (!path) {
        return;
    }
    // An empty string from the write means success; any other text is the reason shown to the
    // user.
    if (const std::string problem = writeFileAtomically(*path, patchReportCsv(m_report));
        !problem.empty()) {
        m_dialogs.showMessage("The patch report could not be saved to\n" + *path + "\nbecause " +
                              problem + ".");
        return;
    }
    // Told only after a successful save, so that the user knows the file starts later than the
    // session did.
    if (m_report.dropped() > 0) {
        m_dialogs.showMessage("The patch report holds the last " +
                              std::to_string(m_report.rows().size()) + " patches; the " +
                              std::to_string(m_report.dropped()) + " before them were not kept.");
    }
}

}  // namespace kvr
