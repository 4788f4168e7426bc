#include "command_channel.h"

#include <algorithm>

#include "link/reply_area.h"

namespace kvr {

// A CR or LF inside the text would make the unit see a second command line, so a line break can
// never come from a field or a file.
std::string commandFrame(std::string_view command) {
    std::string frame;
    frame.reserve(command.size() + 1);
    std::copy_if(command.begin(), command.end(), std::back_inserter(frame),
                 [](char c) { return c != '\r' && c != '\n'; });
    frame.push_back('\r');
    return frame;
}

CommandChannel::CommandChannel(SerialPort& port, Clock& clock) : m_port(port), m_clock(clock) {
    m_port.onError = [this] { Serial1_Error(); };
    // While a send waits it runs the collector itself; the idle notification is for what the unit
    // sends outside a wait.
    m_port.onDataWaiting = [this] {
        if (!m_waiting) {
            Serial1_DataAvailable();
        }
    };
}

CommandChannel::~CommandChannel() {
    m_port.onError = nullptr;
    m_port.onDataWaiting = nullptr;
}

void CommandChannel::SendCommand(std::string_view command) {
    if (!m_authorized) {
        return;
    }
    exchange(command, kSendCommandTimeoutTicks);
}

void CommandChannel::SendCmdWOAuth(std::string_view command) {
    exchange(command, kSendCmdWOAuthTimeoutTicks);
    // A dead port has no reply to show; the reply area keeps telling why.
    replyAreaText.notify(m_linkDown ? std::string(kPortErrorText)
                                    : replyAreaTextFor(m_reply.text(), m_reply.dropped()));
}

bool CommandChannel::openPort() {
    const bool opened = m_port.open();
    if (opened) {
        m_linkDown = false;
    }
    return opened;
}

void CommandChannel::clearReply() {
    m_replyReceived = false;
    m_reply.clear();
}

void CommandChannel::exchange(std::string_view command, std::int64_t timeoutTicks) {
    clearReply();
    const std::string frame = commandFrame(command);
    if (m_linkDown) {
        // Waiting on a port that is gone would only hold the window for the whole time-out.
        announce(ChannelEvent::Kind::NotSent, frame);
        return;
    }
    m_port.write(frame);
    m_port.drain();

    m_waiting = true;
    // One reading of the clock serves each decision: on a virtual machine a reading costs about
    // as much as the rest of a round trip's own work.
    const Clock::Duration written = m_clock.now();
    announce(ChannelEvent::Kind::Sent, frame, {}, written);
    const std::int64_t start = written / Clock::kTick;
    // The moment the tick count reaches start + timeout.
    const Clock::Duration deadline = (start + timeoutTicks) * Clock::kTick;
    for (;;) {
        Serial1_DataAvailable();
        if (m_replyReceived || m_linkDown) {
            break;
        }
        const Clock::Duration now = m_clock.now();
        if (now / Clock::kTick - start >= timeoutTicks) {
            break;
        }
        if (m_port.waitForData(waitUntil(deadline, now)) == SerialPort::WaitResult::PortError) {
            // What arrived before the fault still counts; then the send gives up at once.
            Serial1_DataAvailable();
            markLinkDown();
            break;
        }
    }
    m_waiting = false;
    if (m_replyReceived || !m_linkDown) {
        const Clock::Duration ended = m_clock.now();
        announce(m_replyReceived ? ChannelEvent::Kind::Reply : ChannelEvent::Kind::TimedOut,
                 m_reply.text(), ended - written, ended);
    }
}

void CommandChannel::announce(ChannelEvent::Kind kind, std::string_view text,
                              Clock::Duration roundTrip, std::optional<Clock::Duration> at) {
    exchanged.notify(
        ChannelEvent{kind, at ? *at : m_clock.now(), text, m_reply.dropped(), roundTrip});
}

void CommandChannel::Serial1_DataAvailable() {
    if (m_reply.takeFrom([this] { return m_port.readChar(); }, kReadChunk) ==
        ReplyCollector::Taken::Complete) {
        m_replyReceived = true;
    }
}

void CommandChannel::markLinkDown() {
    if (!m_linkDown) {
        m_linkDown = true;
        announce(ChannelEvent::Kind::PortError, kPortErrorText);
        linkLost.notify();
    }
}

void CommandChannel::Serial1_Error() {
    replyAreaText.notify(std::string(kPortErrorText));
    markLinkDown();
}

}  // namespace kvr
