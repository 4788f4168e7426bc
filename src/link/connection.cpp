#include "link/connection.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "link/port_probes.h"
#include "link/reply_area.h"
#include "link/unit_contract.h"
#include "link/unit_search.h"

namespace kvr {

namespace {

bool anyDenied(const std::vector<OpenFailure>& failures) {
    return std::ranges::any_of(failures, [](const OpenFailure& failure) {
        return failure.reason == OpenFailure::Reason::PermissionDenied;
    });
}

// What the scan asked and heard, port by port in list order, for the command log and the reply
// area.
void reportAsked(CommandChannel& channel, const UnitSearchResult& search,
                 const std::vector<std::string>& names) {
    using Ending = PortAsked::Ending;
    const std::string frame = commandFrame(Connection::kVersionQuery);
    for (const PortAsked& asked : search.asked) {
        const std::string portNote = "Port " + std::to_string(asked.index) + "  " +
                                     names[static_cast<std::size_t>(asked.index)];
        channel.exchanged.notify(ChannelEvent{ChannelEvent::Kind::Note, asked.sentAt, portNote});
        channel.exchanged.notify(ChannelEvent{ChannelEvent::Kind::Sent, asked.sentAt, frame});
        const Clock::Duration waited = asked.endedAt - asked.sentAt;
        switch (asked.ending) {
            case Ending::Reply:
            case Ending::TimedOut:
                channel.exchanged.notify(
                    ChannelEvent{asked.ending == Ending::Reply ? ChannelEvent::Kind::Reply
                                                               : ChannelEvent::Kind::TimedOut,
                                 asked.endedAt, asked.reply.text(), asked.reply.dropped(), waited});
                break;
            case Ending::PortError:
                channel.exchanged.notify(ChannelEvent{ChannelEvent::Kind::PortError, asked.endedAt,
                                                      CommandChannel::kPortErrorText});
                break;
            case Ending::Unfinished:
                channel.exchanged.notify(ChannelEvent{ChannelEvent::Kind::Note, search.decidedAt,
                                                      Connection::kNotWaitedForNote});
                break;
        }
        // The reply area shows each answer the choice rested on, as a send would have.
        const bool beforeChoice = search.foundAt < 0 || asked.index <= search.foundAt;
        if (beforeChoice && asked.ending != Ending::Unfinished) {
            channel.replyAreaText.notify(
                asked.ending == Ending::PortError
                    ? std::string(CommandChannel::kPortErrorText)
                    : replyAreaTextFor(asked.reply.text(), asked.reply.dropped()));
        }
    }
}

}  // namespace

Connection::Connection(CommandChannel& channel, LinkPanel& panel, Dialogs& dialogs)
    : m_channel(channel), m_panel(panel), m_dialogs(dialogs) {
    // A port that failed is not connected, whatever it was before; Reconnect is the way back.
    m_linkLost = m_channel.linkLost.connect([this] { setConnected(Connected::False); });
    m_panel.PortPopup.setHandler([this](int) { PortPopup_Change(); });
    m_panel.BaudPopup.setHandler([this](int) { BaudPopup_Change(); });
    m_panel.ConnectPB.setHandler([this] { ConnectPB_Action(); });
    m_panel.IDPB.setHandler([this] { identityQuery(kIdQuery); });
    m_panel.Model_PB.setHandler([this] { identityQuery(kModelQuery); });
    m_panel.Gen_Version_PB.setHandler([this] { identityQuery(kVersionQuery); });
    m_panel.Anz_Version_PB.setHandler([this] { identityQuery(kAnalyzerVersionQuery); });
}

void Connection::setConnected(Connected connected) {
    m_connected = connected;
    const std::string_view text = connected == Connected::True    ? kConnectedTrue
                                  : connected == Connected::False ? kConnectedFalse
                                                                  : kConnectedNo;
    m_panel.Connected_Text.setText(std::string(text));
}

void Connection::ScanPorts() {
    const std::vector<std::string> names = m_channel.Serial1().portNames();
    listPorts(names);
    m_panel.TxText.requestFocus();
    m_channel.setAuthorized(true);

    const ScanOutcome outcome = findUnit(names);
    std::string failureText;
    if (outcome.foundAt >= 0) {
        // The user asked for a port that would not open; finding the unit elsewhere must not hide
        // that.
        if (const std::string named = namedPortFailureText(outcome.failures); !named.empty()) {
            m_dialogs.showMessage(named + "\nThe KVR-4100 was found on " +
                                  names[static_cast<std::size_t>(outcome.foundAt)] + " instead.");
        }
    } else {
        failureText = reportNoUnit(static_cast<int>(names.size()), outcome.failures);
    }

    m_channel.SendCmdWOAuth(kModelQuery);
    if (!failureText.empty()) {
        // The reply area would otherwise show the empty answer of a port that never opened.
        m_channel.replyAreaText.notify(failureText);
    }
    editionFound.notify(isSummitModel(m_channel.Reply()));
}

void Connection::listPorts(const std::vector<std::string>& names) {
    m_panel.PortPopup.clear();
    if (names.empty()) {
        m_panel.PortPopup.addRow("none");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        m_panel.PortPopup.addRow(std::to_string(i) + "  " + names[i]);
    }
}

Connection::ScanOutcome Connection::findUnit(const std::vector<std::string>& names) {
    const int portCount = static_cast<int>(names.size());
    ScanOutcome outcome;
    if (portCount == 0) {
        return outcome;
    }
    SerialPort& port = m_channel.Serial1();
    port.close();
    port.flush();
    const std::unique_ptr<PortProbes> probes = port.probes();
    const UnitSearchResult search =
        searchForUnit(*probes, m_channel.clock(), portCount, commandFrame(kVersionQuery),
                      CommandChannel::kSendCmdWOAuthTimeoutTicks, UnitSearchWait::UntilChosen);
    reportAsked(m_channel, search, names);
    for (const PortNotOpened& notOpened : search.notOpened) {
        if (notOpened.why.reason != OpenFailure::Reason::None) {
            outcome.failures.push_back(notOpened.why);
        }
    }
    outcome.foundAt = search.foundAt;

    if (search.foundAt >= 0) {
        // The session opens it below; the facility keeps the probe's port open for that where it
        // can, instead of closing it now.
        probes->handOver(search.foundAt);
        setConnected(Connected::True);
        // The list was just refilled with nothing selected, so this is a change and runs
        // PortPopup_Change: the session opens the port and the firmware gate decides demo mode.
        m_scanListingPorts = portCount;
        m_panel.PortPopup.select(search.foundAt);
        m_scanListingPorts.reset();
        return outcome;
    }
    // As after asking each port in turn: the last port stays bound, and open if it opened, for
    // the model query that follows.
    port.bind(portCount - 1);
    if (!search.asked.empty() && search.asked.back().index == portCount - 1) {
        m_channel.openPort();
    }
    return outcome;
}

std::string Connection::reportNoUnit(int portCount, const std::vector<OpenFailure>& failures) {
    m_channel.setAuthorized(false);
    // "False" first, so that selecting the last row below changes nothing else.
    setConnected(Connected::False);
    m_panel.PortPopup.select(portCount - 1);
    // A port that would not open says why; a denied one is not a cabling fault, so the no-unit
    // advice gives way to the way to get access.
    std::string failureText = scanFailureText(failures);
    std::string message = failureText;
    if (!anyDenied(failures)) {
        message += (message.empty() ? "" : "\n\n") + std::string(kNoUnitMessage);
    }
    m_dialogs.showMessage(message);
    return failureText;
}

void Connection::PortPopup_Change() {
    // After a failed scan, open, identity check or link only ConnectPB finds the unit again.
    if (m_connected == Connected::False) {
        return;
    }
    SerialPort& port = m_channel.Serial1();
    port.close();
    port.flush();
    const int serialPortCount =
        m_scanListingPorts ? *m_scanListingPorts : static_cast<int>(port.portNames().size());
    const int selectedIndex = m_panel.PortPopup.selected();

    if (selectedIndex >= serialPortCount) {
        m_dialogs.showMessage(kCheckUsbMessage);
        return;
    }
    if (selectedIndex < 0) {
        m_dialogs.showMessage(std::string(kInvalidPortMessage) + std::to_string(selectedIndex));
        return;
    }

    port.bind(selectedIndex);
    const bool opened = m_channel.openPort();
    setConnected(opened ? Connected::True : Connected::False);
    if (opened) {
        CheckVersion();
        return;
    }
    if (const std::string failureText = openFailureText(port.lastOpenFailure());
        !failureText.empty()) {
        m_channel.replyAreaText.notify(failureText);
        m_dialogs.showMessage(failureText);
    }
}

void Connection::CheckVersion() {
    // The query must go out even from demo mode.
    m_channel.setAuthorized(true);
    m_channel.SendCommand(kVersionQuery);
    const std::string reply = m_channel.Reply();

    if (!isUnitVersionReply(reply)) {
        setConnected(Connected::False);
        m_panel.Connected_Text.repaintNow();
        m_channel.setAuthorized(false);
        m_dialogs.showMessage(kNotConnectedMessage);
        return;
    }

    const int firmware = firmwareNumber(reply);
    if (firmware >= kOldestSupportedFirmware && firmware <= kNewestSupportedFirmware) {
        return;
    }
    // The unit is there, but its commands may not mean what this program expects.
    m_channel.setAuthorized(false);
    setConnected(Connected::True);
    m_panel.Connected_Text.repaintNow();
    const std::string_view advice =
        firmware < kOldestSupportedFirmware ? kOldFirmwareText : kNewFirmwareText;
    m_dialogs.showMessage(firmwareQuote(reply) + std::string(advice));
}

bool Connection::applySelectedBaud() {
    const int row = m_panel.BaudPopup.selected();
    if (row < 0 || row >= static_cast<int>(kBaudRates.size())) {
        return false;
    }
    m_channel.Serial1().setBaudRate(kBaudRates[static_cast<std::size_t>(row)]);
    return true;
}

void Connection::BaudPopup_Open() {
    applySelectedBaud();
}

void Connection::BaudPopup_Change() {
    // Reset so that an already open port takes the new rate; the unit is found again only through
    // ConnectPB.
    if (applySelectedBaud()) {
        m_channel.Serial1().reset();
    }
}

void Connection::ConnectPB_Action() {
    ScanPorts();
}

void Connection::identityQuery(std::string_view command) {
    m_panel.RxText.setText({});
    m_panel.RxText.repaintNow();
    m_channel.SendCmdWOAuth(command);
}

}  // namespace kvr
