#include "analyzer/measurement_runs.h"

#include <string>

#include "analyzer/analyzer_query.h"
#include "analyzer/result_table.h"
#include "link/unit_contract.h"
#include "panel/number_text.h"
#include "state/ten_bit_codes.h"

namespace kvr {

namespace {

// Which of red, green and blue each colour of the Colors run lights, in run order.
struct ColourMix {
    bool red, green, blue;
};
constexpr std::array<ColourMix, MeasurementRuns::kColorsSteps> kColourMixes = {{
    {true, false, false},  // red
    {false, true, false},  // green
    {false, false, true},  // blue
    {true, true, false},   // yellow
    {false, true, true},   // cyan
    {true, false, true},   // magenta
}};

int bitsOf(DisplayDepth display, int usbDepth) {
    switch (display) {
        case DisplayDepth::TenBits:
            return 10;
        case DisplayDepth::TwelveBits:
            return 12;
        case DisplayDepth::UsbBits:
            break;
    }
    return usbDepth;
}

std::array<std::string, 3> namesOf(const std::array<std::string_view, 3>& names) {
    return {std::string(names[0]), std::string(names[1]), std::string(names[2])};
}

}  // namespace

MeasurementRuns::MeasurementRuns(AnalyzerPanel& panel, CommandChannel& channel)
    : m_panel(panel), m_channel(channel), m_table(panel.TLB, m_results) {
    m_panel.AnzGrayscale_BB.setHandler([this] { AnzGrayscale_Action(); });
    m_panel.AnzColors_BB.setHandler([this] { AnzColors_Action(); });
}

UsbRange MeasurementRuns::range() const {
    return m_panel.USBOut_RB.isSelected(0) ? UsbRange::Video : UsbRange::Pc;
}

DisplayDepth MeasurementRuns::displayDepth() const {
    switch (m_panel.DisplayBits_RB.selected()) {
        case 1:
            return DisplayDepth::TenBits;
        case 2:
            return DisplayDepth::TwelveBits;
        default:
            return DisplayDepth::UsbBits;
    }
}

MeasurementRuns::Start MeasurementRuns::beginRun(RunKind kind) {
    Start start{};
    start.usbDepth = m_panel.USBRes_RB.isSelected(0) ? 8 : 10;
    // Unanswered, the input counts as YCbCr and the depth as unknown, as for an empty answer.
    const AnalyzerAnswer inType = askAnalyzer(m_channel, kInTypeQuery);
    start.rgb = inType.status == StepStatus::Ok && isRgbInput(inType.reply);
    m_results.start(
        kind, start.usbDepth, start.rgb,
        namesOf(start.rgb ? (kind == RunKind::Colors ? kRgbColourOrder : kRgbAnalyzerOrder)
                          : kYCbCrOrder));
    const AnalyzerAnswer depth = askAnalyzer(m_channel, kBitDepthQuery);
    start.analyzerDepth = depth.status == StepStatus::Ok ? analyzerDepth(depth.reply) : 0;
    m_results.setAnalyzerDepth(start.analyzerDepth);
    return start;
}

void MeasurementRuns::setColour(int red, int green, int blue, int usbDepth) {
    m_channel.SendCommand(kJoinedCodesCommand);
    m_channel.SendCommand(colourArgumentLine(red, green, blue, usbDepth));
}

std::optional<std::array<std::int64_t, 3>> MeasurementRuns::measure(const Start& start,
                                                                    DisplayDepth display,
                                                                    RunStep& step) {
    const AnalyzerAnswer answer = askAnalyzer(m_channel, kMeasureQuery);
    step.status = answer.status;
    if (answer.status != StepStatus::Ok) {
        step.errorReply = answer.status == StepStatus::Error ? answer.reply : std::string();
        return std::nullopt;
    }
    std::array<std::int64_t, 3> values = measuredTriple(answer.reply);
    for (auto& value : values) {
        value = shownMeasuredValue(value, start.usbDepth, start.analyzerDepth, display);
    }
    return values;
}

void MeasurementRuns::showInTestfield(const RunStep& step) {
    if (step.measuredOk()) {
        m_panel.testfield.setText(plainNumber(step.measured[0]) + ' ' +
                                  plainNumber(step.measured[1]) + ' ' +
                                  plainNumber(step.measured[2]));
    } else {
        m_panel.testfield.setText(step.failureText());
    }
    // The table is not redrawn during a run; this field is the progress display.
    m_panel.testfield.repaintNow();
}

std::string MeasurementRuns::unmeasuredNote(const std::string& run) const {
    int noReply = 0;
    int error = 0;
    for (const RunStep& step : m_results.steps()) {
        noReply += step.status == StepStatus::NoReply ? 1 : 0;
        error += step.status == StepStatus::Error ? 1 : 0;
    }
    if (noReply + error == 0) {
        return {};
    }
    std::string counts;
    if (noReply > 0) {
        counts = std::to_string(noReply) + " no reply";
    }
    if (error > 0) {
        counts += (counts.empty() ? "" : ", ") + std::to_string(error) + " error reply";
    }
    std::string note = run + " run: no measurement for " + std::to_string(noReply + error) +
                       " of " + std::to_string(m_results.steps().size()) + " steps (" + counts +
                       ").";
    // The link's own message stays: it says why.
    if (m_channel.linkDown()) {
        note += '\n';
        note += CommandChannel::kPortErrorText;
    }
    return note;
}

void MeasurementRuns::endRun(const std::string& run) {
    m_results.finish();
    // Only a run with a step that was not measured writes the reply area.
    if (const std::string note = unmeasuredNote(run); !note.empty()) {
        m_channel.replyAreaText.notify(note);
    }
}

void MeasurementRuns::AnzGrayscale_Action() {
    const Start start = beginRun(RunKind::Grayscale);

    for (int step = 0; step < kGrayscaleSteps; ++step) {
        // Range and display depth are read at every step: a change during a run shows at once.
        const int level = greyLevel(range(), start.usbDepth, step);
        setColour(level, level, level, start.usbDepth);
        const DisplayDepth display = displayDepth();
        RunStep result;
        result.label = std::to_string(step * 10);
        result.displayDepth = bitsOf(display, start.usbDepth);
        const std::int64_t shown = shownUsbValue(level, start.usbDepth, display);
        result.usb = {shown, shown, shown};
        if (const auto measured = measure(start, display, result)) {
            result.measured = *measured;
            for (int c = 0; c < 3; ++c) {
                if (m_results.comparesComponent(c)) {
                    result.delta[c] = delta(result.measured[c], shown);
                }
            }
        }
        finishStep(std::move(result));
    }
    endRun(m_panel.AnzGrayscale_BB.caption());
}

void MeasurementRuns::AnzColors_Action() {
    const Start start = beginRun(RunKind::Colors);

    // The range is read once for the whole run.
    const UsbRange usbRange = range();
    const int on = colourLevel75(usbRange, start.usbDepth);
    const int off = blackLevel(usbRange, start.usbDepth);
    for (int k = 0; k < static_cast<int>(kColourMixes.size()); ++k) {
        const ColourMix mix = kColourMixes[k];
        const std::array<int, 3> rgb = {mix.red ? on : off, mix.green ? on : off,
                                        mix.blue ? on : off};
        setColour(rgb[0], rgb[1], rgb[2], start.usbDepth);
        const DisplayDepth display = displayDepth();
        RunStep result;
        result.label = std::string(kColourNames[k]);
        result.displayDepth = bitsOf(display, start.usbDepth);
        for (int c = 0; c < 3; ++c) {
            result.usb[c] = shownUsbValue(rgb[c], start.usbDepth, display);
        }
        const auto measured = measure(start, display, result);
        if (measured && start.rgb) {
            // The analyzer answers green, blue, red; the table shows red, green, blue.
            result.measured = {(*measured)[2], (*measured)[0], (*measured)[1]};
            for (int c = 0; c < 3; ++c) {
                result.delta[c] = delta(result.measured[c], result.usb[c]);
            }
        } else if (measured) {
            // YCbCr values have no expected counterpart among the RGB codes sent.
            result.measured = *measured;
        }
        finishStep(std::move(result));
    }
    endRun(m_panel.AnzColors_BB.caption());
}

void MeasurementRuns::finishStep(RunStep step) {
    // Into the results before the repaint, so that the table and the chart of the run show the
    // step in that same repaint.
    m_results.addStep(std::move(step));
    showInTestfield(m_results.steps().back());
}

}  // namespace kvr
