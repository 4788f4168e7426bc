/*
 * Judges measured steps against a tolerance and renders the same rows as CSV, JSON and a text
 * table. verdictOf rates one component of a row, stepOutside folds the three components into one
 * answer, and the overall judgement and all three renderings build on these, so they agree on what
 * counts as outside. Verdicts are worked out afresh on each call from the rows and the tolerance.
 * The overall outcome is separate state: the renderings show what finish last stored and do not
 * derive it from the rows. So the rows are filled first, judged is asked, its answer goes to
 * finish, and rendering comes last.
 */
#include "cli/verify_report.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QJsonArray>
#include <QString>

#include "analyzer/result_export.h"
#include "app/qt_text.h"

namespace kvr {

namespace {

// CSV lines end in CR LF, the line end RFC 4180 gives for the format; the text table uses a plain
// newline instead.
constexpr std::string_view kLineEnd = "\r\n";

std::string_view outcomeText(VerifyReport::Outcome outcome) {
    switch (outcome) {
        case VerifyReport::Outcome::Running:
            return "running";
        case VerifyReport::Outcome::Passed:
            return "passed";
        case VerifyReport::Outcome::Failed:
            return "failed";
        case VerifyReport::Outcome::Stopped:
            return "stopped";
        case VerifyReport::Outcome::Refused:
            return "refused";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new outcome is left out above.
    return {};
}

void appendCsvLine(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each field except the first, so a line has no trailing separator.
        csv += (i > 0 ? "," : "") + csvField(fields[i]);
    }
    csv += kLineEnd;
}

std::string signedNumber(std::int64_t value) {
    return std::to_string(value);
}

// The rows of one format, output and run, summed up for the table.
struct RunSummary {
    std::string format;
    std::string output;
    std::string run;
    // Signed, and empty until a component has been compared, which keeps "nothing compared" apart
    // from a worst delta of 0.
    std::optional<std::int64_t> worst;
    std::string worstWhere;  // "100, Red"
    // Steps, as the failure message counts them.
    int outside = 0;
    int notMeasured = 0;
    // Counts components, not steps: one step adds up to three.
    int compared = 0;
};

// Pads on the right. The larger of the two sizes is used because resize would otherwise cut a text
// longer than the width.
std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

}  // namespace

std::string_view verdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Within:
            return "within";
        case Verdict::Outside:
            return "outside";
        case Verdict::NotCompared:
            return "not compared";
        case Verdict::NotMeasured:
            return "not measured";
    }
    return {};
}

// The order of the tests matters: a step that was not measured is reported as such whatever its
// delta holds, and a measured step without a delta is not compared. The component indexes
// three-element arrays, so it must be 0, 1 or 2.
Verdict VerifyReport::verdictOf(const VerifyRow& row, int component) const {
    if (!row.step.measuredOk()) {
        return Verdict::NotMeasured;
    }
    const std::optional<std::int64_t>& delta = row.step.delta[static_cast<std::size_t>(component)];
    if (!delta) {
        return Verdict::NotCompared;
    }
    // The limit itself is within, in both directions: with a tolerance of 1, deltas of -1, 0 and 1
    // are within and 2 or -2 is outside.
    return std::llabs(*delta) <= tolerance ? Verdict::Within : Verdict::Outside;
}

bool VerifyReport::stepOutside(const VerifyRow& row) const {
    for (int c = 0; c < 3; ++c) {
        if (verdictOf(row, c) == Verdict::Outside) {
            return true;
        }
    }
    return false;
}

// A component that could not be compared does not fail the report, and with no rows at all the
// answer is Passed. The answer is only returned; finish has to store it.
VerifyReport::Outcome VerifyReport::judged() const {
    for (const VerifyRow& row : rows) {
        if (!row.step.measuredOk() || stepOutside(row)) {
            return Outcome::Failed;
        }
    }
    return Outcome::Passed;
}

// Stores what it is given without consulting the rows, and a later call replaces all three values,
// so leaving out the place and reason clears earlier ones.
void VerifyReport::finish(Outcome outcome, std::string where, std::string why) {
    m_outcome = outcome;
    m_stoppedAt = std::move(where);
    m_stopReason = std::move(why);
}

std::string VerifyReport::csv() const {
    std::string csv;
    appendCsvLine(csv, {"format", "output", "run", "step", "component", "expected", "measured",
                        "delta", "status", "verdict", "time", "model", "id", "generator firmware",
                        "analyzer firmware"});
    // Repeated at the end of each line, so a line taken out of the file still names its unit. The
    // order must match the last four header columns.
    const std::vector<std::string> identity{unit.model, unit.id, unit.generatorFirmware,
                                            unit.analyzerFirmware};
    for (const VerifyRow& row : rows) {
        for (int c = 0; c < 3; ++c) {
            const auto i = static_cast<std::size_t>(c);
            const bool measured = row.step.measuredOk();
            // Eleven fields in header order, up to the time. A value that does not exist leaves
            // its field empty, so the columns stay aligned. For a step in error, the status column
            // carries the error reply instead of the status word.
            std::vector<std::string> fields{
                row.format,
                row.output,
                row.run,
                row.step.label,
                row.components[i],
                std::to_string(row.step.usb[i]),
                measured ? std::to_string(row.step.measured[i]) : std::string(),
                row.step.delta[i] ? signedNumber(*row.step.delta[i]) : std::string(),
                row.step.status == StepStatus::Error ? row.step.errorReply
                                                     : std::string(stepStatusWord(row.step.status)),
                std::string(verdictText(verdictOf(row, c))),
                row.time};
            fields.insert(fields.end(), identity.begin(), identity.end());
            appendCsvLine(csv, fields);
        }
    }
    // Where it stopped, in the same columns, so a script reading the rows meets it last.
    if (m_outcome == Outcome::Running || m_outcome == Outcome::Stopped ||
        m_outcome == Outcome::Refused) {
        std::vector<std::string> fields{
            m_stoppedAt, "", "", "", "", "", "", "", std::string(outcomeText(m_outcome)),
            m_stopReason};
        // The ten fields above put the outcome under "status" and the reason under "verdict"; the
        // eleventh is the empty time, without which the identity would start one column too early.
        fields.resize(11);
        fields.insert(fields.end(), identity.begin(), identity.end());
        appendCsvLine(csv, fields);
    }
    return csv;
}

QJsonObject VerifyReport::json() const {
    QJsonArray steps;
    for (const VerifyRow& row : rows) {
        QJsonArray components;
        for (int c = 0; c < 3; ++c) {
            const auto i = static_cast<std::size_t>(c);
            QJsonObject component{{"name", toQt(row.components[i])},
                                  {"expected", static_cast<qint64>(row.step.usb[i])},
                                  {"verdict", toQt(verdictText(verdictOf(row, c)))}};
            // A missing measurement or delta is written as an explicit null, so each component has
            // the same keys.
            component["measured"] = row.step.measuredOk()
                                        ? QJsonValue(static_cast<qint64>(row.step.measured[i]))
                                        : QJsonValue();
            component["delta"] = row.step.delta[i]
                                     ? QJsonValue(static_cast<qint64>(*row.step.delta[i]))
                                     : QJsonValue();
            components.append(component);
        }
        QJsonObject step{{"format", toQt(row.format)},
                         {"output", toQt(row.output)},
                         {"run", toQt(row.run)},
                         {"step", toQt(row.step.label)},
                         {"status", toQt(stepStatusWord(row.step.status))},
                         {"displayDepth", row.step.displayDepth},
                         {"components", components},
                         {"time", toQt(row.time)}};
        // Unlike the CSV, the status word stays and the reply gets a key of its own, present only
        // for steps in error.
        if (row.step.status == StepStatus::Error) {
            step["errorReply"] = toQt(row.step.errorReply);
        }
        steps.append(step);
    }
    auto list = [](const std::vector<std::string>& names) {
        QJsonArray array;
        for (const std::string& name : names) {
            array.append(toQt(name));
        }
        return array;
    };
    QJsonObject report{{"unit", QJsonObject{{"model", toQt(unit.model)},
                                            {"id", toQt(unit.id)},
                                            {"generatorFirmware", toQt(unit.generatorFirmware)},
                                            {"analyzerFirmware", toQt(unit.analyzerFirmware)},
                                            {"edition", toQt(unit.edition)}}},
                       {"started", toQt(started)},
                       {"formats", list(formats)},
                       {"outputs", list(outputs)},
                       {"runs", list(runs)},
                       {"tolerance", tolerance},
                       {"settleMs", settleMs},
                       {"result", toQt(outcomeText(m_outcome))},
                       {"steps", steps}};
    // Both keys hang on the place alone: a reason stored with an empty place is not written.
    if (!m_stoppedAt.empty()) {
        report["stoppedAt"] = toQt(m_stoppedAt);
        report["stopReason"] = toQt(m_stopReason);
    }
    return report;
}

std::string VerifyReport::table() const {
    std::vector<RunSummary> summaries;
    for (const VerifyRow& row : rows) {
        // Only neighbouring rows are grouped, so the rows of one format, output and run must stand
        // together; if they came back later, they would get a second line.
        if (summaries.empty() || summaries.back().format != row.format ||
            summaries.back().output != row.output || summaries.back().run != row.run) {
            RunSummary summary;
            summary.format = row.format;
            summary.output = row.output;
            summary.run = row.run;
            summaries.push_back(std::move(summary));
        }
        // Taken after the push_back above, which may move the elements and leave an earlier
        // reference dangling.
        RunSummary& summary = summaries.back();
        summary.outside += stepOutside(row) ? 1 : 0;
        for (int c = 0; c < 3; ++c) {
            const Verdict verdict = verdictOf(row, c);
            if (verdict == Verdict::NotMeasured) {
                ++summary.notMeasured;
                // The verdict is the same for all three components of an unmeasured step, so
                // leaving after the first counts the step once.
                break;
            }
            if (verdict == Verdict::NotCompared) {
                continue;
            }
            ++summary.compared;
            const std::int64_t delta = *row.step.delta[static_cast<std::size_t>(c)];
            // Compared by size with the sign kept, and on a tie the earlier one stays: deltas of
            // 1, -3 and 3 leave -3 and its place.
            if (!summary.worst || std::llabs(delta) > std::llabs(*summary.worst)) {
                summary.worst = delta;
                summary.worstWhere =
                    row.step.label + ", " + row.components[static_cast<std::size_t>(c)];
            }
        }
    }

    std::vector<std::array<std::string, 5>> lines{
        {"format", "output", "run", "worst delta", "result"}};
    for (const RunSummary& summary : summaries) {
        // Where the worst delta was matters only when there was one.
        std::string worst = !summary.worst        ? std::string("not compared")
                            : *summary.worst == 0 ? std::string("0")
                                                  : signedNumber(*summary.worst) + " (step " +
                                                        summary.worstWhere + ")";
        std::string result;
        // Both kinds of failure can show together, as in "2 not measured, 1 outside". Only when
        // neither occurred does the count of compared components choose between "within" and "not
        // compared"; a single compared component is enough for "within".
        if (summary.notMeasured > 0) {
            result = std::to_string(summary.notMeasured) + " not measured";
        }
        if (summary.outside > 0) {
            result += (result.empty() ? "" : ", ") + std::to_string(summary.outside) + " outside";
        }
        if (result.empty()) {
            result = summary.compared > 0 ? "within" : "not compared";
        }
        lines.push_back({summary.format, summary.output, summary.run, worst, result});
    }
    // The heading is the first of the lines, so it takes part in the widths too.
    std::array<std::size_t, 5> widths{};
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], line[i].size());
        }
    }
    std::string text;
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            // Two spaces beyond the widest entry separate the columns; the last column is added
            // unpadded, which avoids trailing spaces.
            out += padded(line[i], widths[i] + 2);
        }
        text += out + line.back() + "\n";
    }
    const std::string tolerated =
        "the tolerance of " + std::to_string(tolerance) + " code" + (tolerance == 1 ? "" : "s");
    switch (m_outcome) {
        case Outcome::Passed:
            text += "passed: every compared delta is within " + tolerated + "\n";
            break;
        case Outcome::Failed:
            text += "failed: a delta is outside " + tolerated + " or a step was not measured\n";
            break;
        case Outcome::Stopped:
        case Outcome::Refused:
        case Outcome::Running:
            text += std::string(outcomeText(m_outcome)) + " at " + m_stoppedAt + ": " +
                    m_stopReason + "\n";
            break;
    }
    return text;
}

}  // namespace kvr
