// The command log: every line sent to the unit and every reply, time-out and port failure, in
// order, with the time since start and each reply's round trip. Keeps the last kCapacity entries;
// records as it goes whether or not anyone is looking, and costs a send one append.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "link/channel_event.h"
#include "link/clock.h"
#include "panel/notifier.h"

namespace kvr {

class CommandChannel;

// A hundred thousand of these are kept: the members are ordered and sized so that one takes 64
// bytes, not 72.
struct LogEntry {
    using Kind = ChannelEvent::Kind;

    Clock::Duration sinceStart{};
    // The raw characters, at most CommandLog::kMaxTextBytes of them.
    std::string text;
    // Replies and time-outs: the time from the write to the end of the wait.
    std::optional<Clock::Duration> roundTrip;
    // Characters received or sent beyond `text` and not kept (saturated).
    std::uint32_t omitted = 0;
    Kind kind = Kind::Sent;
};

class CommandLog {
public:
    static constexpr std::size_t kCapacity = 100'000;
    // A real reply is a few lines; a device pouring out junk must not make the log hold gigabytes.
    static constexpr std::size_t kMaxTextBytes = 1024;

    // Times are counted from `start` (the program's start).
    CommandLog(CommandChannel& channel, Clock::Duration start);
    CommandLog(const CommandLog&) = delete;
    CommandLog& operator=(const CommandLog&) = delete;
    ~CommandLog() = default;

    void append(const ChannelEvent& event);
    // A line of the program's own between the exchanges (what a patch was, why one was refused);
    // `at` is the channel clock's time. A check row (a patch read back) is a note of kind Check.
    void note(Clock::Duration at, std::string_view text,
              LogEntry::Kind kind = LogEntry::Kind::Note);
    void clear();

    std::size_t size() const { return m_entries.size(); }
    // Entry 0 is the oldest one kept.
    const LogEntry& entry(std::size_t index) const { return m_entries[index]; }
    // The running number of entry 0 since start: how many entries have ever been dropped or
    // cleared. Lets a view tell what left at the front and what came at the end.
    std::uint64_t firstNumber() const { return m_firstNumber; }

    // Something was appended, dropped or cleared.
    Notifier<> changed;

private:
    Clock::Duration m_start;
    std::deque<LogEntry> m_entries;
    std::uint64_t m_firstNumber = 0;
    Subscription m_observing;
};

// The words of the direction column.
std::string_view directionText(LogEntry::Kind kind);
// Seconds since start with millisecond digits ("12.345").
std::string timeText(Clock::Duration sinceStart);
// Milliseconds with one decimal ("4.2"); empty for entries without a round trip.
std::string roundTripText(const LogEntry& entry);
// The text made visible, with a note of what was not kept.
std::string shownText(const LogEntry& entry);
// One line of a saved or copied log: time, direction, text and round trip separated by tabs.
std::string logLine(const LogEntry& entry);

}  // namespace kvr
