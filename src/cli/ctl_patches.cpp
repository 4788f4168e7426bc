/*
 * Runs one patch session to its end inside a local event loop and gathers its text, JSON and
 * status. The words are parsed and checked first, so a refusal comes before any connection is
 * tried. The session then subscribes to the patch source and the calibration client, connects, and
 * waits. Shown patches, status changes and stop signals all finish through end(), which records
 * the outcome once and leaves the loop. Only after that are the verifier's counts added and the
 * CSV report written.
 */
#include "cli/ctl_patches.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <QEventLoop>
#include <QJsonArray>
#include <QString>

#include "app/qt_text.h"
#include "cli/command_options.h"
#include "cli/ctl_outcome.h"
#include "cli/stop_signals.h"
#include "files/atomic_write.h"

namespace kvr {

namespace {

struct Server {
    std::string host = CalibrationClient::kDefaultHost;
    std::uint16_t port = CalibrationClient::kDefaultPort;
};

// "HOST", "HOST:PORT", "[V6ADDRESS]" or "[V6ADDRESS]:PORT"; a bare IPv6 address is a host.
std::string parseServer(std::string_view text, Server& server) {
    std::string bad =
        "--server takes HOST or HOST:PORT (port 1 to 65535), not \"" + std::string(text) + "\"";
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return bad;
        }
        // For "[::1]:2100" the bracket closes at index 4, so the host is the three characters
        // "::1" and the rest is ":2100".
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) {
                return bad;
            }
            port = rest.substr(1);
            if (port.empty()) {
                return bad;
            }
        }
    } else if (const std::size_t colon = text.find(':');
               colon != std::string_view::npos && text.find(':', colon + 1) == std::string::npos) {
        // Only a text with exactly one colon is split: "bench:2100" gives a host and a port, while
        // "::1" stays whole as the host.
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) {
            return bad;
        }
    }
    if (host.empty()) {
        return bad;
    }
    server.host = std::string(host);
    // An empty port here means none was written, since a colon with nothing after it was refused
    // above; the default port then stands.
    if (!port.empty()) {
        const std::optional<long long> number = wholeNumber(port, 1, 65535);
        if (!number) {
            return bad;
        }
        server.port = static_cast<std::uint16_t>(*number);
    }
    return {};
}

// One session: the options it was given, what it saw, and how it ended.
class PatchSession {
public:
    PatchSession(Controller& controller, const std::function<void(std::string_view)>& progress)
        : m_controller(controller), m_progress(progress) {}

    std::string configure(const CommandOptions& options);
    CtlResult run();

private:
    void onShown(const ShownPatch& shown);
    void onStatus(CalibrationClient::Status status);
    void end(std::string problem, int status);
    void tell(const std::string& line) const {
        if (m_progress) {
            m_progress(line);
        }
    }

    Controller& m_controller;
    // Held by reference, so the caller's function must outlive the session; ctlPatches keeps the
    // session within its own call.
    const std::function<void(std::string_view)>& m_progress;
    Server m_server;
    bool m_verify = false;
    int m_tolerance = 0;
    long long m_count = 0;  // 0: until the session ends otherwise
    std::string m_csvPath;

    QEventLoop m_loop;
    CtlResult m_result;
    QJsonArray m_patches;
    int m_shown = 0;
    // Tells the Waiting before the software is first reached from the Waiting after it has closed
    // the connection.
    bool m_wasConnected = false;
    // Set once by end(); later endings are ignored, and run() reads it to decide whether to wait
    // at all.
    bool m_ended = false;
    bool m_connectionFailed = false;
};

std::string PatchSession::configure(const CommandOptions& options) {
    if (!options.operands.empty()) {
        return "patches takes no operands (the server is given with --server HOST[:PORT])";
    }
    if (const std::string* server = options.value("--server")) {
        if (std::string problem = parseServer(*server, m_server); !problem.empty()) {
            return problem;
        }
    }
    m_verify = options.value("--verify") != nullptr;
    if (const std::string* codes = options.value("--tolerance")) {
        const std::optional<long long> number =
            wholeNumber(*codes, 0, PatchVerifier::kMaxTolerance);
        if (!number) {
            return "--tolerance needs a whole number of codes from 0 to " +
                   std::to_string(PatchVerifier::kMaxTolerance);
        }
        m_tolerance = static_cast<int>(*number);
    }
    if (const std::string* count = options.value("--count")) {
        const std::optional<long long> number = wholeNumber(*count, 1, 1'000'000'000);
        if (!number) {
            return "--count needs a whole number of patches from 1";
        }
        m_count = *number;
    }
    if (const std::string* csv = options.value("--csv")) {
        if (csv->empty()) {
            return "--csv needs a file name";
        }
        m_csvPath = *csv;
    }
    // --tolerance is tested by its presence, not its value, because 0 is both the default and a
    // value the user may type.
    if ((!m_csvPath.empty() || options.value("--tolerance") != nullptr) && !m_verify) {
        return "--csv and --tolerance need --verify: the report is of the patches read back";
    }
    return {};
}

void PatchSession::onShown(const ShownPatch& shown) {
    ++m_shown;
    QJsonObject entry{{"number", shown.number}};
    std::string line;
    if (m_verify) {
        // The verifier observed the patch first: its Check row is the last line of the log.
        const CommandLog& log = m_controller.commandLog;
        // When the last log entry is not a Check row, the line stays empty rather than repeating
        // some other entry's text.
        if (log.size() > 0 && log.entry(log.size() - 1).kind == LogEntry::Kind::Check) {
            line = log.entry(log.size() - 1).text;
        }
        if (const auto& rows = m_controller.patchVerifier.report().rows(); !rows.empty()) {
            entry["status"] = toQt(checkStatusWord(rows.back().status));
        }
        tell(m_controller.calibrationPanel.Check_LBL.text());
    } else {
        line = "patch " + std::to_string(shown.number) +
               " shown: " + m_controller.state.Pattern_LBL.text();
        tell(line);
    }
    entry["text"] = toQt(line);
    m_patches.append(entry);
    m_result.text += line + "\n";
    // The link is tested before the count, so a link lost on the last patch of --count ends as
    // kNoUnit and not as a success.
    if (ctlLinkLost(m_controller, m_result)) {
        end(m_result.problem, CtlResult::kNoUnit);
    } else if (m_count > 0 && m_shown >= m_count) {
        end({}, CtlResult::kOk);
    }
}

// A Waiting before the first connection changes nothing, so the session keeps waiting for the
// software to appear. Idle counts as a failure only while the session is open; one that arrives
// after end(), as run() disconnects, is ignored.
void PatchSession::onStatus(CalibrationClient::Status status) {
    using Status = CalibrationClient::Status;
    if (status == Status::Connected) {
        m_wasConnected = true;
        tell(m_controller.calibrationPanel.Calibration_LBL.text());
    } else if (status == Status::Waiting && m_wasConnected) {
        // The software closed the connection: its run is over.
        end({}, CtlResult::kOk);
    } else if (status == Status::Idle && !m_ended) {
        // The status line says why once the client is done; the session reads it from there.
        m_connectionFailed = true;
        end({}, CtlResult::kFailed);
    }
}

void PatchSession::end(std::string problem, int status) {
    if (m_ended) {
        return;
    }
    m_ended = true;
    // ctlLinkLost may have written the problem into the result already; the first one is kept.
    if (m_result.problem.empty()) {
        m_result.problem = std::move(problem);
    }
    m_result.status = std::max(m_result.status, status);
    // Patches still waiting belong to no session now: after --count N, or with the unit gone.
    m_controller.patchSource.dropWaiting();
    m_loop.quit();
}

CtlResult PatchSession::run() {
    CalibrationPanel& panel = m_controller.calibrationPanel;
    panel.VerifyPatches.setChecked(m_verify);
    m_controller.patchVerifier.setTolerance(m_tolerance);
    // The subscriptions are made before connectTo, so a status reported during that call still
    // reaches onStatus.
    const Subscription shown = m_controller.patchSource.patchShown.connect(
        [this](const ShownPatch& patch) { onShown(patch); });
    const Subscription status = m_controller.calibration.statusChanged.connect(
        [this](CalibrationClient::Status now) { onStatus(now); });
    const Subscription waiting = panel.Calibration_LBL.changed.connect([this, &panel] {
        // Once connected, onStatus and onShown do the telling, so later changes of this label are
        // not passed on from here.
        if (!m_wasConnected) {
            tell(panel.Calibration_LBL.text());
        }
    });
    const StopSignals stop([this] { end({}, CtlResult::kOk); });

    m_controller.calibration.connectTo(m_server.host, m_server.port);
    // connectTo may end the session before it returns. Quitting a loop that is not yet running has
    // no effect, and end() does nothing a second time, so entering the loop then would never
    // return.
    if (!m_ended) {
        m_loop.exec();
    }
    // What the session's end left in the status line says why a failed one failed.
    const std::string connection = panel.Calibration_LBL.text();
    // The status text is copied before this call, so whatever disconnecting does to the label
    // cannot replace the reason for a failure.
    m_controller.calibration.disconnect();
    tell({});
    if (m_connectionFailed) {
        m_result.problem = connection;
    }

    const PatchVerifier::Counts& counts = m_controller.patchVerifier.counts();
    if (m_verify) {
        const std::string summary = std::to_string(counts.checked) + " checked, " +
                                    std::to_string(counts.mismatched) + " mismatched, " +
                                    std::to_string(counts.noReply) + " no reply";
        m_result.text += summary + "\n";
        m_result.json["checked"] = counts.checked;
        m_result.json["mismatched"] = counts.mismatched;
        m_result.json["noReply"] = counts.noReply;
        m_result.json["notCompared"] = counts.notCompared;
        // Patches not compared are reported in the JSON but do not fail the session. With 10
        // checked, 1 mismatched and 0 without reply, the sum is 1 and the status becomes at least
        // kFailed.
        if (counts.mismatched + counts.noReply > 0) {
            m_result.status = std::max(m_result.status, CtlResult::kFailed);
            // An earlier problem, such as a lost link, stays the message; the counts are in the
            // text either way.
            if (m_result.problem.empty()) {
                m_result.problem = summary;
            }
        }
    }
    m_result.json["shown"] = m_shown;
    m_result.json["patches"] = m_patches;
    if (!m_csvPath.empty()) {
        // The report is written however the session ended, so a failed or stopped run still leaves
        // its rows. A write failure replaces an earlier problem text, while the status keeps the
        // larger of the two values.
        if (const std::string problem =
                writeFileAtomically(m_csvPath, patchReportCsv(m_controller.patchVerifier.report()));
            !problem.empty()) {
            m_result.status = std::max(m_result.status, CtlResult::kFailed);
            m_result.problem =
                "the patch report could not be written to " + m_csvPath + " because " + problem;
        }
    }
    return m_result;
}

}  // namespace

CtlResult ctlPatches(Controller& controller, const std::vector<std::string>& args,
                     bool ownConnection, const std::function<void(std::string_view)>& progress) {
    const CommandOptions options = parseCommandOptions("patches", args);
    if (!options.problem.empty()) {
        return ctlRefused(options.problem);
    }
    if (!ownConnection) {
        return ctlRefused(
            "patches runs in kvr4100-ctl's own session only: a window connects to the "
            "calibration software through its Calibration menu");
    }
    PatchSession session(controller, progress);
    if (std::string problem = session.configure(options); !problem.empty()) {
        return ctlRefused(problem);
    }
    return session.run();
}

}  // namespace kvr
