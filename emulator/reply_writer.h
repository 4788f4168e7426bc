// Delivers replies to the client with the configured latency, stray text and pacing.
#pragma once

#include <string>

#include "stop_signal.h"

namespace emu {

struct ReplyStyle {
    int latencyMs = 0;
    bool byteByByte = false;
    std::string stray;
};

class ReplyWriter {
public:
    enum class Outcome { Sent, Stopped, Failed };

    ReplyWriter(int masterFd, const StopSignal& stop, ReplyStyle style);
    Outcome send(const std::string& reply);

private:
    Outcome writeAll(const char* data, std::size_t size);

    int m_fd;
    const StopSignal& m_stop;
    ReplyStyle m_style;
};

}  // namespace emu
