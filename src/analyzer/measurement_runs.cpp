#include "analyzer/measurement_runs.h"

#include <string>

#include "analyzer/result_table.h"
#include "link/unit_contract.h"
#include "panel/number_text.h"
#include "state/ten_bit_codes.h"

namespace kvr {

namespace {

constexpr std::string_view kInTypeQuery = "@InType?";
constexpr std::string_view kBitDepthQuery = "@BitDepth?";
constexpr std::string_view kMeasureQuery = "@Cval?";
constexpr int kGreySteps = 11;

// Which of red, green and blue each colour of the Colors run lights, in run order.
struct ColourMix {
    bool red, green, blue;
};
constexpr std::array<ColourMix, 6> kColourMixes = {{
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
    // In demo mode nothing is sent and the reply text is what an earlier exchange left.
    m_channel.SendCommand(kInTypeQuery);
    start.rgb = isRgbInput(m_channel.Reply());
    m_results.start(
        kind, start.usbDepth, start.rgb,
        namesOf(start.rgb ? (kind == RunKind::Colors ? kRgbColourOrder : kRgbAnalyzerOrder)
                          : kYCbCrOrder));
    return start;
}

void MeasurementRuns::setColour(int red, int green, int blue, int usbDepth) {
    m_channel.SendCommand(kJoinedCodesCommand);
    m_channel.SendCommand(colourArgumentLine(red, green, blue, usbDepth));
}

std::array<std::int64_t, 3> MeasurementRuns::measure(const Start& start, DisplayDepth display) {
    m_channel.SendCommand(kMeasureQuery);
    std::array<std::int64_t, 3> values = measuredTriple(m_channel.Reply());
    for (auto& value : values) {
        value = shownMeasuredValue(value, start.usbDepth, start.analyzerDepth, display);
    }
    return values;
}

void MeasurementRuns::showInTestfield(const std::array<std::int64_t, 3>& values) {
    m_panel.testfield.setText(plainNumber(values[0]) + ' ' + plainNumber(values[1]) + ' ' +
                              plainNumber(values[2]));
    // The table is not redrawn during a run; this field is the progress display.
    m_panel.testfield.repaintNow();
}

void MeasurementRuns::AnzGrayscale_Action() {
    Start start = beginRun(RunKind::Grayscale);
    m_channel.SendCommand(kBitDepthQuery);
    start.analyzerDepth = analyzerDepth(m_channel.Reply());
    m_results.setAnalyzerDepth(start.analyzerDepth);

    for (int step = 0; step < kGreySteps; ++step) {
        // Range and display depth are read at every step: a change during a run shows at once.
        const int level = greyLevel(range(), start.usbDepth, step);
        setColour(level, level, level, start.usbDepth);
        const DisplayDepth display = displayDepth();
        RunStep result;
        result.label = std::to_string(step * 10);
        result.displayDepth = bitsOf(display, start.usbDepth);
        const std::int64_t shown = shownUsbValue(level, start.usbDepth, display);
        result.usb = {shown, shown, shown};
        result.measured = measure(start, display);
        // YCbCr input: only Y is compared with the grey level.
        for (int c = 0; c < (start.rgb ? 3 : 1); ++c) {
            result.delta[c] = delta(result.measured[c], shown);
        }
        finishStep(std::move(result));
    }
    m_results.finish();
}

void MeasurementRuns::AnzColors_Action() {
    Start start = beginRun(RunKind::Colors);
    m_channel.SendCommand(kBitDepthQuery);
    start.analyzerDepth = analyzerDepth(m_channel.Reply());
    m_results.setAnalyzerDepth(start.analyzerDepth);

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
        const std::array<std::int64_t, 3> measured = measure(start, display);
        if (start.rgb) {
            // The analyzer answers green, blue, red; the table shows red, green, blue.
            result.measured = {measured[2], measured[0], measured[1]};
            for (int c = 0; c < 3; ++c) {
                result.delta[c] = delta(result.measured[c], result.usb[c]);
            }
        } else {
            // YCbCr values have no expected counterpart among the RGB codes sent.
            result.measured = measured;
        }
        finishStep(std::move(result));
    }
    m_results.finish();
}

void MeasurementRuns::finishStep(RunStep step) {
    const std::array<std::int64_t, 3> shown = step.measured;
    // Before the repaint, so that the table and the chart of the run show the step in that same
    // repaint.
    m_results.addStep(std::move(step));
    showInTestfield(shown);
}

}  // namespace kvr
