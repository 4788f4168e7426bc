// The report of a verify command: every step of every run over each format and output, the unit's
// identity and, when it did not run to its end, where it stopped; written as CSV and JSON and
// summed up as a table of the worst delta per format, output and run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <QJsonObject>

#include "analyzer/run_results.h"

namespace kvr {

// What one component of one step decides.
enum class Verdict { Within, Outside, NotCompared, NotMeasured };
std::string_view verdictText(Verdict verdict);

struct VerifyRow {
    std::string format;
    std::string output;
    std::string run;  // the run's button caption: "Grayscale", "Colors"
    std::array<std::string, 3> components;
    RunStep step;
    std::string time;  // UTC, ISO 8601 with milliseconds
};

struct UnitIdentity {
    std::string model;
    std::string id;
    std::string generatorFirmware;
    std::string analyzerFirmware;
    std::string edition;
};

class VerifyReport {
public:
    // How the command ended; Running until it has.
    enum class Outcome { Running, Passed, Failed, Stopped, Refused };

    UnitIdentity unit;
    std::string started;  // UTC, ISO 8601
    std::vector<std::string> formats;
    std::vector<std::string> outputs;
    std::vector<std::string> runs;
    int tolerance = 0;
    int settleMs = 0;
    std::vector<VerifyRow> rows;

    Verdict verdictOf(const VerifyRow& row, int component) const;
    // Whether a delta of the step is outside the tolerance: the step counts once however many are.
    bool stepOutside(const VerifyRow& row) const;
    // Passed or Failed from the rows: failed when a delta is outside the tolerance or a step was
    // not measured.
    Outcome judged() const;
    // Ends the report: outcome Stopped or Refused with where and why; or, with an empty where, the
    // judged outcome.
    void finish(Outcome outcome, std::string where = {}, std::string why = {});
    Outcome outcome() const { return m_outcome; }
    const std::string& stoppedAt() const { return m_stoppedAt; }
    const std::string& stopReason() const { return m_stopReason; }

    // One line per component of each step; a stopped report ends with a line that says where.
    std::string csv() const;
    QJsonObject json() const;
    // The worst delta of each format, output and run, for standard output, with a closing line.
    std::string table() const;

private:
    Outcome m_outcome = Outcome::Running;
    std::string m_stoppedAt;
    std::string m_stopReason;
};

}  // namespace kvr
