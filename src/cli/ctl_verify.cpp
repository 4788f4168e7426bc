/*
 * Compares what the analyzer measures with what is expected, for each pairing of the chosen
 * formats and outputs, by pressing the analyzer tab's own buttons. runVerify() parses the words
 * and hands the options to a Verify object, whose run() checks the names, asks for the unit's
 * identity, writes a first report and then loops over the pairs. Measured steps arrive through a
 * signal, not as return values: stepAdded() makes a report row of each, using the format, output
 * and run names that run() must set before it presses a run button. Once the loop has begun, it
 * ends in stop() or finish().
 */
#include "cli/ctl_verify.h"

#include <array>
#include <chrono>
#include <optional>

#include <QJsonDocument>

#include "cli/choice_finder.h"
#include "cli/command_options.h"
#include "cli/ctl_outcome.h"
#include "cli/verify_report.h"
#include "files/atomic_write.h"

namespace kvr {

namespace {

// Serves as the limit and as the number in the message, so the two cannot disagree. It is 2 to the
// power of 12, less 1.
constexpr int kMaxTolerance = 4095;  // the largest code of the deepest display depth
// Ten minutes: 600,000 ms / 1000 / 60 = 10.
constexpr int kMaxSettleMs = 600'000;

// "2026-12-13T15:53:18.046Z": taken at every step, so kept cheap: calendar arithmetic on the
// system clock, without the C library's time-zone machinery behind gmtime and strftime.
std::string utcNow() {
    using namespace std::chrono;
    // Time is cut to whole milliseconds, then to whole days; the day gives the date and the
    // remainder the time of day. For 15:53:18.046 the remainder is 57,198,046 ms.
    const auto now = floor<milliseconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    std::string text;
    // The finished text has 24 characters, so it is built without growing.
    text.reserve(24);
    // Fills the digits from the right and so pads with zeros: 46 in three digits is written as 6,
    // 4, 0 and reads "046". The value must not be negative, and digits must not exceed the
    // buffer's 8.
    const auto append = [&text](long long value, int digits) {
        std::array<char, 8> buffer{};
        for (int i = digits - 1; i >= 0; --i) {
            buffer.at(static_cast<std::size_t>(i)) = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        text.append(buffer.data(), static_cast<std::size_t>(digits));
    };
    append(static_cast<int>(date.year()), 4);
    text += '-';
    append(static_cast<unsigned>(date.month()), 2);
    text += '-';
    append(static_cast<unsigned>(date.day()), 2);
    text += 'T';
    append(time.hours().count(), 2);
    text += ':';
    append(time.minutes().count(), 2);
    text += ':';
    append(time.seconds().count(), 2);
    text += '.';
    append(time.subseconds().count(), 3);
    text += 'Z';
    return text;
}

// "a,b,c": names as the menus show them, none empty or given twice.
std::string splitList(std::string_view option, std::string_view text,
                      std::vector<std::string>& names) {
    // Returns an empty text on success and the problem otherwise; the names go into the caller's
    // vector, replacing what it held. Spaces are kept as part of a name. "a,b" gives two names,
    // while "", "a," and "a,,b" are refused for an empty one.
    names.clear();
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string name(text.substr(0, comma));
        if (name.empty()) {
            return std::string(option) + " needs names separated by commas, none of them empty";
        }
        // Names are compared letter for letter, as typed.
        for (const std::string& earlier : names) {
            if (earlier == name) {
                return std::string(option) + " names \"" + name + "\" twice";
            }
        }
        names.push_back(name);
        // Without a further comma, the substr above has already taken the whole rest as the last
        // name.
        if (comma == std::string_view::npos) {
            return {};
        }
        text = text.substr(comma + 1);
    }
}

// The given runs replace the ones set before and keep their order, so "colors,grayscale" measures
// the colours first.
std::string parseRuns(std::string_view text, std::vector<RunKind>& runs) {
    std::vector<std::string> names;
    if (std::string problem = splitList("--runs", text, names); !problem.empty()) {
        return problem;
    }
    runs.clear();
    for (const std::string& name : names) {
        if (name == "grayscale") {
            runs.push_back(RunKind::Grayscale);
        } else if (name == "colors") {
            runs.push_back(RunKind::Colors);
        } else {
            return "--runs takes grayscale, colors or both, not \"" + name + "\"";
        }
    }
    return {};
}

// Stores one option's value and returns an empty text, or returns the problem. The option name
// must have been checked already: after the five names tested below, a name that is not --csv is
// stored as the JSON path.
std::string applyOption(std::string_view option, std::string_view value, VerifyOptions& options) {
    if (option == "--formats") {
        return splitList(option, value, options.formats);
    }
    if (option == "--outputs") {
        return splitList(option, value, options.outputs);
    }
    if (option == "--runs") {
        return parseRuns(value, options.runs);
    }
    if (option == "--tolerance") {
        const std::optional<long long> codes = wholeNumber(value, 0, kMaxTolerance);
        if (!codes) {
            return "--tolerance needs a whole number of codes from 0 to " +
                   std::to_string(kMaxTolerance);
        }
        // The cast cannot lose anything, as the range check has limited the number to
        // kMaxTolerance.
        options.tolerance = static_cast<int>(*codes);
        return {};
    }
    if (option == "--settle-ms") {
        const std::optional<long long> ms = wholeNumber(value, 0, kMaxSettleMs);
        if (!ms) {
            return "--settle-ms needs a whole number of milliseconds from 0 to " +
                   std::to_string(kMaxSettleMs);
        }
        options.settleMs = static_cast<int>(*ms);
        return {};
    }
    // An empty path means "no such report" to writeReport(), so "--csv=" is refused here and not
    // silently taken as no report.
    if (value.empty()) {
        return std::string(option) + " needs a file name";
    }
    (option == "--csv" ? options.csvPath : options.jsonPath) = std::string(value);
    return {};
}

// Whole seconds are cut, not rounded: 59.9 s gives "about 59 s" and 125 s gives "about 2 min 5 s".
// A negative estimate falls under "under 1 s".
std::string durationText(Clock::Duration left) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    if (seconds < 1) {
        return "under 1 s";
    }
    if (seconds < 60) {
        return "about " + std::to_string(seconds) + " s";
    }
    return "about " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

// One verify over the session: the plan, the report it fills and where it writes it.
class Verify {
public:
    // Session, controller, progress function and clock are held by reference and must outlive the
    // object; the options are its own.
    Verify(CtlSession& session, Controller& controller, VerifyOptions options,
           const VerifyProgress& progress)
        : m_session(session),
          m_controller(controller),
          m_options(std::move(options)),
          m_progress(progress),
          m_clock(controller.channel.clock()) {}

    // Meant for one call per object, because the counters and the report start empty and are not
    // reset.
    CtlResult run();

private:
    // Rows and messages name a run by its button's caption, not by the word given to --runs.
    std::string runName(RunKind kind) const {
        return kind == RunKind::Grayscale ? m_controller.analyzer.AnzGrayscale_BB.caption()
                                          : m_controller.analyzer.AnzColors_BB.caption();
    }
    void stepAdded(int index);
    void tellProgress();
    // Writes the report files as they stand; empty, or why one could not be written.
    std::string writeReport();
    CtlResult stop(VerifyReport::Outcome outcome, int status, std::string where, std::string why);
    CtlResult finish();

    CtlSession& m_session;
    Controller& m_controller;
    VerifyOptions m_options;
    const VerifyProgress& m_progress;
    Clock& m_clock;
    VerifyReport m_report;

    // Where the steps that arrive belong.
    std::string m_format;
    std::string m_output;
    std::string m_run;
    // The step at which the link was found down; the steps after it were never measured.
    std::string m_linkLostAt;
    // The steps and pairs counted here feed only the progress line and its estimate of the time
    // left.
    int m_stepsDone = 0;
    int m_stepsInAll = 0;
    // Pairs whose settle time has been waited out. That time is taken off the elapsed time before
    // it is divided among the steps.
    int m_pairsSettled = 0;
    int m_pairsInAll = 0;
    Clock::Duration m_started{};
};

// Called by the results' signal while the click on a run button is still being handled. The first
// step that finds the link down is still recorded, with its place kept for the message; later ones
// are dropped, so the report ends where the link did.
void Verify::stepAdded(int index) {
    if (!m_linkLostAt.empty()) {
        return;
    }
    const RunResults& results = m_controller.analyzerRuns.results();
    VerifyRow row{m_format,
                  m_output,
                  m_run,
                  results.components(),
                  results.steps()[static_cast<std::size_t>(index)],
                  utcNow()};
    // The label is read while the row still holds it, before the row is moved into the report
    // below.
    if (m_controller.channel.linkDown()) {
        m_linkLostAt = "format " + m_format + ", output " + m_output + ", " + m_run +
                       " run, step " + row.step.label;
    }
    m_report.rows.push_back(std::move(row));
    ++m_stepsDone;
    tellProgress();
}

void Verify::tellProgress() {
    if (!m_progress) {
        return;
    }
    std::string line =
        "verify: step " + std::to_string(m_stepsDone) + " of " + std::to_string(m_stepsInAll);
    // Before the first step there is nothing to average, and the division below would be by zero.
    if (m_stepsDone > 0) {
        // The settle times still to come are known; the steps are timed by those done so far.
        const Clock::Duration settle = std::chrono::milliseconds(m_options.settleMs);
        // Suppose 32 s have passed, one settle time of 2 s is over and 10 steps are done: (32 - 2)
        // / 10 = 3 s per step. Quick Setup and the choices are not taken off, so their time is
        // spread over the steps.
        const Clock::Duration perStep =
            (m_clock.now() - m_started - settle * m_pairsSettled) / m_stepsDone;
        // Continuing that example with 30 steps and 3 pairs in all: 3 * 20 + 2 * 2 = 64 s, shown
        // as "about 1 min 4 s left".
        const Clock::Duration left =
            perStep * (m_stepsInAll - m_stepsDone) + settle * (m_pairsInAll - m_pairsSettled);
        line += ", " + durationText(left) + " left";
    }
    m_progress(line);
}

std::string Verify::writeReport() {
    // Contents are built only for a report that has a path, so one that was not asked for costs
    // nothing at the rewrite after each run.
    const std::pair<const std::string*, std::string> files[] = {
        {&m_options.csvPath, m_options.csvPath.empty() ? std::string() : m_report.csv()},
        {&m_options.jsonPath, m_options.jsonPath.empty()
                                  ? std::string()
                                  : QJsonDocument(m_report.json()).toJson().toStdString()},
    };
    for (const auto& [path, contents] : files) {
        if (path->empty()) {
            continue;
        }
        // The first file that cannot be written ends the loop, and its reason is the one returned.
        if (const std::string why = writeFileAtomically(*path, contents); !why.empty()) {
            return "cannot write the report " + *path + " because " + why;
        }
    }
    return {};
}

// Ends a verify early but keeps the rows measured so far, in the files as well as in the result.
// The caller chooses the exit status; a report that cannot be written adds its reason to the
// problem and leaves that status alone.
CtlResult Verify::stop(VerifyReport::Outcome outcome, int status, std::string where,
                       std::string why) {
    // Put together before where and why are moved into the report below, as they must not be read
    // after that.
    const std::string problem = "verify stopped at " + where + ": " + why;
    if (m_progress) {
        m_progress({});
    }
    // The outcome has to be in the report before writeReport() runs, or the files would not say
    // where the verify stopped.
    m_report.finish(outcome, std::move(where), std::move(why));
    CtlResult result;
    result.status = status;
    result.problem = problem;
    if (const std::string problem = writeReport(); !problem.empty()) {
        result.problem += "; " + problem;
    }
    result.text = m_report.table();
    if (m_session.jsonWanted) {
        result.json = m_report.json();
    }
    return result;
}

// Ends a verify that got through every pair. The report judges its own rows, and the counts of
// steps outside the tolerance and not measured are made only for the message of a failed one.
CtlResult Verify::finish() {
    if (m_progress) {
        m_progress({});
    }
    m_report.finish(m_report.judged());
    CtlResult result;
    result.text = m_report.table();
    if (m_report.outcome() == VerifyReport::Outcome::Failed) {
        int outside = 0;
        int notMeasured = 0;
        for (const VerifyRow& row : m_report.rows) {
            outside += m_report.stepOutside(row) ? 1 : 0;
            notMeasured += row.step.measuredOk() ? 0 : 1;
        }
        result.status = CtlResult::kFailed;
        result.problem = "verify failed: " + std::to_string(outside) +
                         " steps outside the tolerance, " + std::to_string(notMeasured) +
                         " not measured";
    }
    // A report that cannot be written makes the command fail even when the measurements passed,
    // and its reason takes the place of the earlier one. The table is still in the result's text.
    if (const std::string problem = writeReport(); !problem.empty()) {
        result.status = CtlResult::kFailed;
        result.problem = problem;
    }
    if (m_session.jsonWanted) {
        result.json = m_report.json();
    }
    return result;
}

// The order keeps early failures cheap: first the names, then the unit's identity, then a trial
// write of the report, and only then the first Quick Setup. Up to that write a failure is returned
// directly; from the first pair on, it goes through stop() so that the report records it.
CtlResult Verify::run() {
    GeneratorState& state = m_controller.state;
    // Every name is found before anything is sent, so a misspelt one costs nothing.
    for (const std::string& name : m_options.formats) {
        // This settles only whether the name exists. Whether the window would offer it depends on
        // the state at that moment, so that is left to the format command when its pair comes up.
        if (const FoundChoice choice = findChoice(state, ChoiceMenu::Format, name);
            choice.array == nullptr) {
            return ctlRefused(choice.problem);
        }
    }
    for (const std::string& name : m_options.outputs) {
        if (const FoundChoice choice = findChoice(state, ChoiceMenu::Output, name);
            choice.array == nullptr) {
            return ctlRefused(choice.problem);
        }
    }

    // info fills its json whether or not jsonWanted is set, and the identity below relies on that.
    CtlResult info = m_session.run({"info"});
    if (info.status != CtlResult::kOk) {
        return info;
    }
    // Filled by position, so the order of these five values matters.
    m_report.unit = {info.json["model"].toString().toStdString(),
                     info.json["id"].toString().toStdString(),
                     info.json["generatorFirmware"].toString().toStdString(),
                     info.json["analyzerFirmware"].toString().toStdString(),
                     info.json["edition"].toString().toStdString()};
    m_report.started = utcNow();
    m_report.formats = m_options.formats;
    m_report.outputs = m_options.outputs;
    for (const RunKind kind : m_options.runs) {
        m_report.runs.push_back(runName(kind));
    }
    m_report.tolerance = m_options.tolerance;
    m_report.settleMs = m_options.settleMs;
    // A report that cannot be written is found out before the unit is touched.
    if (const std::string problem = writeReport(); !problem.empty()) {
        return ctlRefused(problem);
    }

    // Without a list, the one format or output Quick Setup leaves.
    const std::vector<std::optional<std::string>> formats =
        m_options.formats.empty() ? std::vector<std::optional<std::string>>{std::nullopt}
                                  : std::vector<std::optional<std::string>>(
                                        m_options.formats.begin(), m_options.formats.end());
    // A single empty entry stands for "leave what Quick Setup set", so the loops below need no
    // special case. Two formats and no outputs give 2 * 1 = 2 pairs.
    const std::vector<std::optional<std::string>> outputs =
        m_options.outputs.empty() ? std::vector<std::optional<std::string>>{std::nullopt}
                                  : std::vector<std::optional<std::string>>(
                                        m_options.outputs.begin(), m_options.outputs.end());
    int stepsPerPair = 0;
    for (const RunKind kind : m_options.runs) {
        stepsPerPair += kind == RunKind::Grayscale ? MeasurementRuns::kGrayscaleSteps
                                                   : MeasurementRuns::kColorsSteps;
    }
    m_pairsInAll = static_cast<int>(formats.size() * outputs.size());
    // The total assumes that each chosen run is made once for each pair, which is what the loops
    // below do.
    m_stepsInAll = stepsPerPair * m_pairsInAll;
    m_report.rows.reserve(static_cast<std::size_t>(m_stepsInAll));
    m_started = m_clock.now();
    // Connected before the first run button is pressed, so that no step is missed, and held in a
    // local so that it lasts until run() returns.
    const Subscription steps = m_controller.analyzerRuns.results().stepAdded.connect(
        [this](int index) { stepAdded(index); });
    tellProgress();

    const auto linkLost = std::string("the link to the unit was lost");
    for (const auto& format : formats) {
        for (const auto& output : outputs) {
            // Pressed for each pair and not just once, so each pair starts from the same
            // preparation, whatever the previous one left.
            m_controller.analyzer.QuickSetup_BB.click();
            // Without a name, the format or output Quick Setup has just set.
            m_format = format ? *format : state.Format_LBL.text();
            m_output = output ? *output : state.Output_LBL.text();
            // Fills the report's list from the label at the first pair only; after that the list
            // is no longer empty.
            if (!format && m_report.formats.empty()) {
                m_report.formats.push_back(m_format);
            }
            if (!output && m_report.outputs.empty()) {
                m_report.outputs.push_back(m_output);
            }
            const std::string pair = "format " + m_format + ", output " + m_output;
            // The click returns no status, so the channel is asked whether the link survived it.
            if (m_controller.channel.linkDown()) {
                return stop(VerifyReport::Outcome::Stopped, CtlResult::kNoUnit,
                            "Quick Setup for " + pair, linkLost);
            }
            // The format goes first, so the output is accepted or refused with that format already
            // in force. An empty name is skipped and leaves Quick Setup's value.
            for (const auto& [verb, name] : {std::pair{"format", format}, {"output", output}}) {
                if (!name) {
                    continue;
                }
                const CtlResult chosen = m_session.run({verb, *name});
                if (chosen.status != CtlResult::kOk) {
                    // The command's own exit status is passed on; the report tells a choice the
                    // window would disable from a failure on the way.
                    return stop(chosen.status == CtlResult::kRefused
                                    ? VerifyReport::Outcome::Refused
                                    : VerifyReport::Outcome::Stopped,
                                chosen.status, "choosing " + pair, chosen.problem);
                }
            }
            // Waits on the same clock that m_started was read from, so the estimate in
            // tellProgress() can take this time off again.
            m_clock.sleepFor(std::chrono::milliseconds(m_options.settleMs));
            // Counted before the runs, because their steps already reckon with this pair's settle
            // time as spent.
            ++m_pairsSettled;
            for (const RunKind kind : m_options.runs) {
                // Set before the click, as the steps arrive during it and are filed under this
                // name.
                m_run = runName(kind);
                (kind == RunKind::Grayscale ? m_controller.analyzer.AnzGrayscale_BB
                                            : m_controller.analyzer.AnzColors_BB)
                    .click();
                // Two tests, because the link can also go down when no step is there to notice it,
                // for instance after the last one. The message then names the end of the run
                // instead of a step.
                if (!m_linkLostAt.empty() || m_controller.channel.linkDown()) {
                    return stop(VerifyReport::Outcome::Stopped, CtlResult::kNoUnit,
                                m_linkLostAt.empty() ? "the end of the " + m_run + " run of " + pair
                                                     : m_linkLostAt,
                                linkLost);
                }
                // Each finished run is on disk, should the program be ended before the last.
                writeReport();
            }
        }
    }
    return finish();
}

}  // namespace

// Takes both "--csv FILE" and "--csv=FILE". The first problem ends the parsing. An option given
// twice keeps its last value, since each one replaces what was stored.
ParsedVerifyOptions parseVerifyOptions(const std::vector<std::string>& args) {
    ParsedVerifyOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        // Only the first equals sign divides, so "--csv=a=b.csv" names the file "a=b.csv". Without
        // one, find gives npos and the substr below takes the whole word as the option.
        const std::size_t equals = word.find('=');
        const std::string_view option = word.substr(0, equals);
        if (!isCommandOption("verify", option)) {
            parsed.problem = "verify takes no argument \"" + std::string(word) +
                             "\" (see kvr4100-ctl verify --help)";
            return parsed;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Moves the loop's index on, so that the value is not read again as an option.
            value = args[++i];
        } else {
            parsed.problem = std::string(option) + " needs a value";
            return parsed;
        }
        if (std::string problem = applyOption(option, value, parsed.options); !problem.empty()) {
            parsed.problem = std::move(problem);
            return parsed;
        }
    }
    return parsed;
}

// A problem in the words is returned as a refusal before a Verify object exists, so nothing has
// been sent or written by then.
CtlResult runVerify(CtlSession& session, Controller& controller,
                    const std::vector<std::string>& args, const VerifyProgress& progress) {
    ParsedVerifyOptions parsed = parseVerifyOptions(args);
    if (!parsed.problem.empty()) {
        return ctlRefused(parsed.problem);
    }
    Verify verify(session, controller, std::move(parsed.options), progress);
    return verify.run();
}

}  // namespace kvr
