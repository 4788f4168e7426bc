#include "command_channel.h"

#include <algorithm>

namespace kvr {

namespace {

// A command line is one text and one carriage return; a CR or LF inside the text would make the
// unit see a second command line, so a line break can never come from a field or a file.
std::string frameOf(std::string_view command) {
    std::string frame;
    frame.reserve(command.size() + 1);
    std::copy_if(command.begin(), command.end(), std::back_inserter(frame),
                 [](char c) { return c != '\r' && c != '\n'; });
    frame.push_back('\r');
    return frame;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

CommandChannel::CommandChannel(SerialPort& port, Clock& clock, TextArea& rxText)
    : m_port(port), m_clock(clock), m_rxText(rxText) {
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
    m_rxText.setText(m_reply);
    m_rxText.repaintNow();
}

void CommandChannel::exchange(std::string_view command, std::int64_t timeoutTicks) {
    m_replyReceived = false;
    m_reply.clear();
    m_port.write(frameOf(command));
    m_port.drain();

    m_waiting = true;
    const std::int64_t start = m_clock.ticks();
    // The moment the tick count reaches start + timeout.
    const Clock::Duration deadline = (start + timeoutTicks) * Clock::kTick;
    bool portFailed = false;
    for (;;) {
        Serial1_DataAvailable();
        if (m_replyReceived || m_clock.ticks() - start >= timeoutTicks) {
            break;
        }
        const Clock::Duration remaining = deadline - m_clock.now();
        if (portFailed) {
            // A failed port answers every wait at once; the send still runs to its time-out, but
            // asleep rather than spinning on the port.
            m_clock.sleepFor(remaining);
            continue;
        }
        const auto waitMs = std::max<std::int64_t>(
            1, std::chrono::ceil<std::chrono::milliseconds>(remaining).count());
        if (m_port.waitForData(std::chrono::milliseconds(waitMs)) ==
            SerialPort::WaitResult::PortError) {
            portFailed = true;
        }
    }
    m_waiting = false;
}

bool CommandChannel::replyComplete() const {
    if (endsWith(m_reply, "OK\r\n")) {
        return true;
    }
    return m_reply.starts_with("ER") && endsWith(m_reply, "\r\n");
}

void CommandChannel::Serial1_DataAvailable() {
    while (auto c = m_port.readChar()) {
        m_reply.push_back(*c);
        if (replyComplete()) {
            m_replyReceived = true;
            return;
        }
    }
}

void CommandChannel::Serial1_Error() {
    m_rxText.setText(std::string(kPortErrorText));
}

}  // namespace kvr
