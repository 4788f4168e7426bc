// The only path to the unit: one command line at a time, each followed by a wait until the reply is
// complete or its time-out has passed. Honours demo mode in SendCommand, keeps the reply bounded,
// and stops using a port that has failed until it is opened afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channel_event.h"
#include "clock.h"
#include "panel/notifier.h"
#include "panel/text_control.h"
#include "reply_collector.h"
#include "serial_port.h"

namespace kvr {

// A command line as it is written: the text and one carriage return.
std::string commandFrame(std::string_view command);

class CommandChannel {
public:
    static constexpr std::int64_t kSendCommandTimeoutTicks = 300;
    static constexpr std::int64_t kSendCmdWOAuthTimeoutTicks = 60;
    static constexpr std::string_view kPortErrorText =
        "Check USB Connection or Serial Port Selection";
    static constexpr std::size_t kReplyLimit = ReplyCollector::kLimit;
    // Characters taken from the port before the wait looks at its clock again (or, while idle,
    // before the event loop gets its turn back).
    static constexpr std::size_t kReadChunk = 4096;

    CommandChannel(SerialPort& port, Clock& clock);
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;
    ~CommandChannel();

    // Sends and waits for the reply unless in demo mode; in demo mode nothing at all happens.
    void SendCommand(std::string_view command);
    // Always sends, waits the shorter time, then shows the reply in the reply area.
    void SendCmdWOAuth(std::string_view command);

    // The first kReplyLimit characters received since the current (or last) send began.
    const std::string& Reply() const { return m_reply.text(); }
    // Characters of the same reply received past kReplyLimit and dropped.
    std::size_t ReplyDropped() const { return m_reply.dropped(); }
    bool ReplyReceived() const { return m_replyReceived; }
    bool Authorized() const { return m_authorized; }
    void setAuthorized(bool authorized) { m_authorized = authorized; }

    // Opens the bound port; a port that opens is a live link again after a failure.
    bool openPort();
    // The port failed (write error, hang-up, device removed): sends return at once until the port
    // is opened afresh.
    bool linkDown() const { return m_linkDown; }

    // The reply collector: reads at most kReadChunk received characters and stops at the first
    // complete reply, leaving what follows unread.
    void Serial1_DataAvailable();
    void Serial1_Error();

    SerialPort& Serial1() { return m_port; }
    // The clock the waits are timed with; a caller that waits between commands (a script's pauses,
    // a settle time) uses it too.
    Clock& clock() { return m_clock; }

    // The text for the reply area: the reply after SendCmdWOAuth (a screenful at most), the
    // port-error text, or a note of the program's own about the link or a command it would not send
    // (why a port did not open, a refused history row), or about an analyzer run with steps that
    // were not measured. The controller binds it to RxText; nothing else writes there but the
    // clearing before a send.
    Notifier<const std::string&> replyAreaText;
    // The link went down; the connection shows it.
    Notifier<> linkLost;
    // Every line written, every reply or time-out, every port failure, in order.
    Notifier<const ChannelEvent&> exchanged;

private:
    void exchange(std::string_view command, std::int64_t timeoutTicks);
    void clearReply();
    void markLinkDown();
    // at: the event's time when the caller has just read the clock; otherwise read here.
    void announce(ChannelEvent::Kind kind, std::string_view text,
                  Clock::Duration roundTrip = Clock::Duration::zero(),
                  std::optional<Clock::Duration> at = std::nullopt);

    SerialPort& m_port;
    Clock& m_clock;
    ReplyCollector m_reply;
    bool m_replyReceived = true;
    bool m_authorized = false;
    bool m_waiting = false;
    bool m_linkDown = false;
};

}  // namespace kvr
