// A history file of arbitrary contents replayed row by row into a channel whose port answers "OK"
// to every line: whatever the file holds, every line sent is one line of printable text and its
// single carriage return: printable ASCII, never a control character that the unit could read as a
// second command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_dialogs.h"
#include "fuzz_port.h"
#include "history/history_line_format.h"
#include "history/history_list.h"
#include "history/history_replay.h"
#include "link/command_channel.h"
#include "state/generator_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    kvr::fuzz::FuzzClock clock;
    kvr::fuzz::FuzzPort port(clock);
    port.replyToEachWrite = "OK\r\n";
    port.open();
    kvr::CommandChannel channel(port, clock);
    channel.setAuthorized(true);
    kvr::fuzz::FuzzDialogs dialogs;
    kvr::GeneratorState state;
    kvr::HistoryList history(state, dialogs);
    kvr::HistoryReplay replay(state, channel, history);

    history.User_LB.appendRows(kvr::parseHistoryText(text));
    for (int r = 0; r < history.User_LB.rowCount(); ++r) {
        history.User_LB.select(r);
        replay.SendListCommand();
        FUZZ_CHECK(channel.ReplyReceived() || port.writes.empty());
    }

    for (const std::string& frame : port.writes) {
        FUZZ_CHECK(!frame.empty() && frame.back() == '\r');
        for (std::size_t k = 0; k + 1 < frame.size(); ++k) {
            const auto byte = static_cast<unsigned char>(frame[k]);
            FUZZ_CHECK(byte >= 0x20 && byte < 0x7f);
        }
    }
    return 0;
}
