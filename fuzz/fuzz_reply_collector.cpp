// The reply collector fed arbitrary byte streams in arbitrary slices, over several sends. Every
// character received is kept, dropped past the limit and counted, or left unread: none is lost,
// and a reply is called complete only when it ends with a terminator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_port.h"
#include "link/command_channel.h"

using kvr::CommandChannel;

namespace {

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvr::fuzz::FuzzClock clock;
    kvr::fuzz::FuzzPort port(clock);
    // Each byte below 0x10 cuts the stream into the next slice after (its value + 1) more bytes;
    // the rest is the stream itself, so slices of any size come up.
    std::string stream(reinterpret_cast<const char*>(data), size);
    std::size_t fed = 0;
    for (std::size_t at = 0; at < stream.size();) {
        std::size_t length = stream.size() - at;
        if (static_cast<unsigned char>(stream[at]) < 0x10) {
            length = std::min<std::size_t>(length, static_cast<unsigned char>(stream[at]) + 1U);
        }
        port.slices.push_back(stream.substr(at, length));
        fed += length;
        at += length;
    }
    port.open();
    CommandChannel channel(port, clock);
    channel.setAuthorized(true);

    std::size_t accounted = 0;
    for (int send = 0; send < 4; ++send) {
        const std::size_t before = port.consumed;
        if (send % 2 == 0) {
            channel.SendCommand("ver?");
        } else {
            channel.SendCmdWOAuth("@Cval?");
        }
        const std::string& reply = channel.Reply();
        FUZZ_CHECK(reply.size() <= CommandChannel::kReplyLimit);
        // What this send took from the port is its reply, kept or counted as dropped.
        FUZZ_CHECK(port.consumed - before == reply.size() + channel.ReplyDropped());
        FUZZ_CHECK(channel.ReplyDropped() == 0 || reply.size() == CommandChannel::kReplyLimit);
        if (channel.ReplyReceived() && channel.ReplyDropped() == 0) {
            FUZZ_CHECK(endsWith(reply, "OK\r\n") ||
                       (reply.starts_with("ER") && endsWith(reply, "\r\n")));
            // Complete at the first terminator: no earlier prefix was a whole reply.
            const std::size_t firstOk = reply.find("OK\r\n");
            if (reply.starts_with("ER")) {
                FUZZ_CHECK(reply.find("\r\n") + 2 == reply.size());
            } else {
                FUZZ_CHECK(firstOk + 4 == reply.size());
            }
        }
        accounted += port.consumed - before;
    }
    FUZZ_CHECK(port.writes.size() == 4);
    for (const std::string& frame : port.writes) {
        FUZZ_CHECK(frame.back() == '\r');
    }
    // Not one received byte vanished: read by a send, or still in the port.
    std::size_t inSlices = 0;
    for (const auto& slice : port.slices) {
        inSlices += slice.size();
    }
    FUZZ_CHECK(accounted + port.unread() + inSlices == fed);
    return 0;
}
