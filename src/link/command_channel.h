// The only path to the unit: one command line at a time, each followed by a wait until the reply is
// complete or its time-out has passed. Honours demo mode in SendCommand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clock.h"
#include "panel/text_control.h"
#include "serial_port.h"

namespace kvr {

class CommandChannel {
public:
    static constexpr std::int64_t kSendCommandTimeoutTicks = 300;
    static constexpr std::int64_t kSendCmdWOAuthTimeoutTicks = 60;
    static constexpr std::string_view kPortErrorText =
        "Check USB Connection or Serial Port Selection";

    CommandChannel(SerialPort& port, Clock& clock, TextArea& rxText);
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;
    ~CommandChannel();

    // Sends and waits for the reply unless in demo mode; in demo mode nothing at all happens.
    void SendCommand(std::string_view command);
    // Always sends, waits the shorter time, then shows the reply in RxText.
    void SendCmdWOAuth(std::string_view command);

    const std::string& Reply() const { return m_reply; }
    bool ReplyReceived() const { return m_replyReceived; }
    bool Authorized() const { return m_authorized; }
    void setAuthorized(bool authorized) { m_authorized = authorized; }

    // The reply collector: reads received characters one at a time and stops at the first complete
    // reply, leaving what follows unread.
    void Serial1_DataAvailable();
    void Serial1_Error();

    SerialPort& Serial1() { return m_port; }

private:
    void exchange(std::string_view command, std::int64_t timeoutTicks);
    bool replyComplete() const;

    SerialPort& m_port;
    Clock& m_clock;
    TextArea& m_rxText;
    std::string m_reply;
    bool m_replyReceived = true;
    bool m_authorized = false;
    bool m_waiting = false;
};

}  // namespace kvr
