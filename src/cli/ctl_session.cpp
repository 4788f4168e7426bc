/*
 * Carries out the program's commands by working the controller's own panels: clicks, key presses
 * and menu triggers go in, and the texts the panels then show are read back into a CtlResult.
 * run() picks the handler by the first word; some handlers are private methods here, others are
 * functions that take the controller. The controller's state is shared, so what one command chose
 * still holds when the next one runs. listPorts() works on the serial port and channel directly,
 * without the panels. runScript() sends its lines back through run(), which is why run() refuses a
 * nested script.
 */
#include "cli/ctl_session.h"

#include <memory>
#include <vector>

#include <QJsonArray>
#include <QString>

#include "app/qt_text.h"
#include "cli/choice_finder.h"
#include "cli/ctl_hdr.h"
#include "cli/ctl_outcome.h"
#include "cli/ctl_patches.h"
#include "cli/ctl_play.h"
#include "cli/ctl_script.h"
#include "cli/ctl_user.h"
#include "cli/ctl_verify.h"
#include "link/port_probes.h"
#include "link/unit_contract.h"
#include "link/unit_search.h"
#include "state/availability_reasons.h"

namespace kvr {

namespace {

// The reply as the console shows it, without the line ends the unit closes it with.
std::string trimmed(std::string text) {
    // The empty test has to come first, because back() on an empty string is undefined. Only line
    // ends at the very end go: "A\r\nB\r\n" becomes "A\r\nB", and trailing spaces stay.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

// One table serves both run(), which sends these verbs to choose(), and choose(), which turns the
// verb into its menu. A verb added here needs no further dispatch code.
struct ChoiceVerb {
    std::string_view verb;
    ChoiceMenu menu;
};
constexpr ChoiceVerb kChoiceVerbs[] = {
    {"pattern", ChoiceMenu::Pattern},
    {"format", ChoiceMenu::Format},
    {"output", ChoiceMenu::Output},
    {"deep-color", ChoiceMenu::DeepColor},
};

}  // namespace

// Only a reference is kept, so the controller must outlive the session.
CtlSession::CtlSession(Controller& controller) : m_controller(controller) {}

// Works in two passes: one search over the whole list of ports, then a walk through that list in
// which only ports that gave a unit's version reply are opened again. A port that does not open is
// part of the listing and leaves the status at kOk.
CtlResult CtlSession::listPorts() {
    CommandChannel& channel = m_controller.channel;
    SerialPort& port = channel.Serial1();
    const std::vector<std::string> names = port.portNames();
    const int portCount = static_cast<int>(names.size());
    // The port is closed here and again after each unit's queries, so each bind() below starts
    // from a closed port.
    port.close();
    port.flush();
    // Every port is asked at once, so that silent ones cost one time-out in all, not one each.
    UnitSearchResult search;
    // With no ports the search is skipped and the default result stands in for it.
    if (portCount > 0) {
        const std::unique_ptr<PortProbes> probes = port.probes();
        search = searchForUnit(
            *probes, channel.clock(), portCount, commandFrame(Connection::kVersionQuery),
            CommandChannel::kSendCmdWOAuthTimeoutTicks, UnitSearchWait::ForEveryPort);
    }
    // The search reports by port index, and the list below goes by port order, so the results are
    // laid out by position. With three ports of which only index 2 was asked, this holds null,
    // null and a pointer. The pointers reach into search, which must stay unchanged while they are
    // used.
    std::vector<const PortAsked*> askedAt(names.size(), nullptr);
    for (const PortAsked& asked : search.asked) {
        askedAt[static_cast<std::size_t>(asked.index)] = &asked;
    }
    std::vector<const OpenFailure*> notOpenedAt(names.size(), nullptr);
    for (const PortNotOpened& notOpened : search.notOpened) {
        notOpenedAt[static_cast<std::size_t>(notOpened.index)] = &notOpened.why;
    }

    CtlResult result;
    QJsonArray ports;
    for (int i = 0; i < portCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The entry starts as "not a unit" and is turned over only once the port has opened again,
        // so a silent port keeps this form.
        QJsonObject entry{{"port", toQt(names[at])}, {"kvr4100", false}};
        std::string line = names[at];
        // Shared by the two ways a port can fail to open: during the search, and when it is opened
        // again. Text and JSON get the same reason.
        const auto doesNotOpen = [&](const OpenFailure& failure) {
            const std::string why = openFailureText(failure);
            entry["problem"] = toQt(why);
            line += "  (does not open: " + why + ")";
        };
        const PortAsked* asked = askedAt[at];
        // A port may be in neither list or may have answered something else; it is then listed by
        // its name alone.
        if (notOpenedAt[at] != nullptr) {
            doesNotOpen(*notOpenedAt[at]);
        } else if (asked != nullptr && isUnitVersionReply(asked->reply.text())) {
            // Opened again for the unit's own queries, one unit after the other.
            port.bind(i);
            if (channel.openPort()) {
                channel.SendCmdWOAuth(Connection::kModelQuery);
                // The model reply is taken before the next query goes out on the same channel.
                const std::string model = firstReplyLine(channel.Reply());
                channel.SendCmdWOAuth(Connection::kAnalyzerVersionQuery);
                const std::string analyzer = firstReplyLine(channel.Reply());
                // The search already asked for the generator version, so its reply is reused and
                // only two queries are sent here.
                const std::string version = firstReplyLine(asked->reply.text());
                const std::string_view edition =
                    isSummitModel(model) ? "Kestrel Summit" : "Kestrel";
                entry["kvr4100"] = true;
                entry["edition"] = toQt(edition);
                entry["generatorFirmware"] = toQt(version);
                entry["analyzerFirmware"] = toQt(analyzer);
                line.append("  KVR-4100 ")
                    .append(edition)
                    .append(", generator ")
                    .append(version)
                    .append(", analyzer ")
                    .append(analyzer);
            } else {
                // Gone since it answered: waiting out two queries on it would tell nothing.
                doesNotOpen(port.lastOpenFailure());
            }
            // Reached whether or not the port opened, so the next unit in the list finds it
            // closed.
            port.close();
            port.flush();
        }
        ports.append(entry);
        result.text += line + "\n";
    }
    // A system without ports is not a failure: the text says so, "ports" is an empty array and the
    // status stays kOk.
    if (names.empty()) {
        result.text = "no serial ports\n";
    }
    result.json["ports"] = ports;
    return result;
}

// The outcome is read from the link panel's text and from the channel's authorization, and both
// must be good. A unit that shows as connected but is not authorized therefore also gives kNoUnit.
CtlResult CtlSession::start() {
    m_controller.start();
    CtlResult result;
    if (m_controller.link.Connected_Text.text() != Connection::kConnectedTrue ||
        !m_controller.channel.Authorized()) {
        result.status = CtlResult::kNoUnit;
        result.problem = "no KVR-4100 with firmware this program works with was found";
    }
    return result;
}

// Counts of arguments are checked for info and send here and for the choice verbs in choose(),
// before a panel is touched; the other commands get their words unparsed.
CtlResult CtlSession::run(const std::vector<std::string>& words) {
    if (words.empty()) {
        return ctlRefused("no command given");
    }
    const std::string& verb = words.front();
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (verb == "info") {
        return args.empty() ? info() : ctlRefused("info takes no arguments");
    }
    if (verb == "send") {
        return args.empty() ? ctlRefused("send needs at least one command line") : send(args);
    }
    for (const ChoiceVerb& choice : kChoiceVerbs) {
        if (verb == choice.verb) {
            return choose(verb, args);
        }
    }
    if (verb == "play") {
        return ctlPlay(m_controller, args);
    }
    if (verb == "hdr") {
        return ctlHdr(m_controller, args);
    }
    if (verb == "user") {
        return ctlUser(m_controller, args);
    }
    if (verb == "verify") {
        // verify gets the session as well, because it runs info, format and output as commands
        // through run().
        return runVerify(*this, m_controller, args, progress);
    }
    if (verb == "patches") {
        return ctlPatches(m_controller, args, ownsCalibrationConnection, progress);
    }
    if (verb == "script") {
        return ctlRefused("a script cannot run another script");
    }
    return ctlRefused("there is no command \"" + verb + "\" (see --help)");
}

// Presses four query buttons in turn and copies each reply out before the next press, as they
// share one reply area. The link is checked once, after the last query.
CtlResult CtlSession::info() {
    LinkPanel& link = m_controller.link;
    struct Query {
        PushButton* button;
        const char* key;
        const char* caption;
    };
    const Query queries[] = {
        {&link.Model_PB, "model", "model"},
        {&link.IDPB, "id", "id"},
        {&link.Gen_Version_PB, "generatorFirmware", "generator firmware"},
        {&link.Anz_Version_PB, "analyzerFirmware", "analyzer firmware"},
    };
    CtlResult result;
    for (const Query& query : queries) {
        // The same buttons as the USB tab's: the reply lands in the reply area.
        query.button->click();
        const std::string reply = firstReplyLine(link.RxText.text());
        result.json[query.key] = toQt(reply);
        result.text += std::string(query.caption) + ": " + reply + "\n";
    }
    // The edition comes from the controller's state and is not asked for here. listPorts() has to
    // work it out from the model reply instead, since it runs before start().
    const std::string_view edition =
        m_controller.state.KestrelSummit ? "Kestrel Summit" : "Kestrel";
    result.json["edition"] = toQt(edition);
    result.text += "edition: " + std::string(edition) + "\n";
    ctlLinkLost(m_controller, result);
    return result;
}

// A lost link ends the loop after the current line has been recorded, so the result keeps the
// replies up to and including that line.
CtlResult CtlSession::send(const std::vector<std::string>& lines) {
    LinkPanel& link = m_controller.link;
    CtlResult result;
    QJsonArray replies;
    for (const std::string& line : lines) {
        // As typed into the console: a first key empties the field after the last Return.
        m_controller.console.TxText_KeyDown(0);
        // The text is set after the key press above, which would otherwise empty the field again.
        link.TxText.setText(line);
        m_controller.console.TxText_KeyDown(Console::kReturnKey);
        const std::string reply = trimmed(link.RxText.text());
        replies.append(QJsonObject{{"sent", toQt(line)}, {"reply", toQt(reply)}});
        result.text += reply + "\n";
        if (ctlLinkLost(m_controller, result)) {
            break;
        }
    }
    result.json["replies"] = replies;
    return result;
}

// Goes from verb to menu, from name to a button array and index, and then to the availability
// check. Nothing is triggered until all of them have passed, so a refusal leaves the unit and the
// state as they were.
CtlResult CtlSession::choose(std::string_view verb, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return ctlRefused(std::string(verb) + " takes one name (quote a name with spaces)");
    }
    // The starting value is only a placeholder: run() calls this with verbs from the table, so the
    // loop sets the menu.
    ChoiceMenu menu = ChoiceMenu::Pattern;
    for (const ChoiceVerb& choice : kChoiceVerbs) {
        if (verb == choice.verb) {
            menu = choice.menu;
        }
    }
    GeneratorState& state = m_controller.state;
    const FoundChoice choice = findChoice(state, menu, args.front());
    if (choice.array == nullptr) {
        return ctlRefused(choice.problem);
    }
    // The enabling pass a menu runs before it opens decides, as in the window.
    if (const std::string why = whyDisabled(state, *choice.array, choice.index); !why.empty()) {
        return ctlRefused("the window would not offer " + std::string(choiceMenuName(menu)) +
                          " \"" + choice.name + "\" now: " + why);
    }
    choice.array->trigger(choice.index);

    CtlResult result;
    // The labels are read after the trigger, so they show the state the choice left behind,
    // including settings other than the chosen one.
    if (jsonWanted) {
        result.json["chosen"] = toQt(choice.name);
        result.json["format"] = toQt(state.Format_LBL.text());
        result.json["output"] = toQt(state.Output_LBL.text());
        result.json["deepColor"] = toQt(state.DeepColor_LBL.text());
        result.json["group"] = toQt(state.Group_LBL.text());
        result.json["pattern"] = toQt(state.Pattern_LBL.text());
    }
    result.text = std::string(choiceMenuName(menu)) + ": " + choice.name + "\n";
    ctlLinkLost(m_controller, result);
    return result;
}

// Each line runs in this same session, so its settings and the controller's state carry over from
// line to line.
CtlResult CtlSession::runScript(std::string_view text, std::string_view source) {
    return runScriptText(text, source,
                         [this](const std::vector<std::string>& words) { return run(words); });
}

}  // namespace kvr
