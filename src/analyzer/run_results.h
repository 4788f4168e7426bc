// The results of the last measurement run, step by step: the one store of them. The result table,
// the chart and the CSV export are views of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/notifier.h"

namespace kvr {

enum class RunKind { None, Grayscale, Colors };

// What became of a step's "@Cval?": measured, unanswered (a time-out, the link down, demo mode),
// or answered with an error reply.
enum class StepStatus { Ok, NoReply, Error };
inline constexpr std::string_view kNoReplyText = "no reply";

// A step's status in words a spreadsheet or a script can filter on: "ok", "no reply", "error".
constexpr std::string_view stepStatusWord(StepStatus status) {
    switch (status) {
        case StepStatus::NoReply:
            return kNoReplyText;
        case StepStatus::Error:
            return "error";
        case StepStatus::Ok:
            break;
    }
    return "ok";
}

// One data row of the table, in its column order: USB values (columns 1 to 3), measured values
// (4 to 6) and deltas (7 to 9), all at the display depth.
struct RunStep {
    std::string label;     // column 0: "50", "Red"
    int displayDepth = 0;  // the bits the values of this step are shown in: 8, 10 or 12
    std::array<std::int64_t, 3> usb{};
    StepStatus status = StepStatus::Ok;
    std::string errorReply;                  // the unit's answer ("ER 01") when status is Error
    std::array<std::int64_t, 3> measured{};  // only when status is Ok
    // Empty where the run compares no value (the table's "n/a") or the step was not measured.
    std::array<std::optional<std::int64_t>, 3> delta;

    bool measuredOk() const { return status == StepStatus::Ok; }
    // What is shown instead of the values of a step that was not measured: "no reply", or the
    // unit's own error text.
    std::string failureText() const {
        return status == StepStatus::NoReply ? std::string(kNoReplyText) : errorReply;
    }
};

class RunResults {
public:
    RunKind kind() const { return m_kind; }
    bool rgbInput() const { return m_rgbInput; }
    int usbDepth() const { return m_usbDepth; }
    int analyzerDepth() const { return m_analyzerDepth; }
    // The names of the three components of the measured and delta columns, as row 1 shows them.
    const std::array<std::string, 3>& components() const { return m_components; }
    const std::vector<RunStep>& steps() const { return m_steps; }
    // Whether the run compares component c (in the order of components()) with what was sent:
    // every component of RGB input; of YCbCr input only a grey's Y.
    bool comparesComponent(int c) const {
        return m_rgbInput || (m_kind == RunKind::Grayscale && c == 0);
    }

    // The input is known when a run starts, so that what is told of the start (the chart's empty
    // lines, named by component) already holds what its steps will show.
    void start(RunKind kind, int usbDepth, bool rgb, std::array<std::string, 3> components) {
        m_kind = kind;
        m_usbDepth = usbDepth;
        m_rgbInput = rgb;
        m_analyzerDepth = 0;
        m_components = std::move(components);
        m_steps.clear();
        started.notify();
    }
    void setAnalyzerDepth(int depth) { m_analyzerDepth = depth; }
    void addStep(RunStep step) {
        m_steps.push_back(std::move(step));
        stepAdded.notify(static_cast<int>(m_steps.size()) - 1);
    }
    // Not const, though it writes nothing: the run has ended.
    void finish() { finished.notify(); }  // NOLINT(readability-make-member-function-const)

    Notifier<> started;
    Notifier<int> stepAdded;  // index of the new step
    Notifier<> finished;

private:
    RunKind m_kind = RunKind::None;
    bool m_rgbInput = false;
    int m_usbDepth = 0;
    int m_analyzerDepth = 0;
    std::array<std::string, 3> m_components{};
    std::vector<RunStep> m_steps;
};

}  // namespace kvr
