/*
 * Keeps a bounded queue of what passed over the command channel and turns its entries into text.
 * Channel events arrive through a subscription and the program's own notes through a direct call,
 * but both end in the same append, which trims, counts and notifies. The functions after the class
 * only read an entry, and the last joins their results into one tab-separated line.
 */
#include "link/command_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "link/command_channel.h"
#include "link/visible_text.h"

namespace kvr {

// The subscription is the last member initialised, so no event can reach append before the queue
// and the counter exist.
CommandLog::CommandLog(CommandChannel& channel, Clock::Duration start)
    : m_start(start),
      m_observing(channel.exchanged.connect([this](const ChannelEvent& e) { append(e); })) {}

void CommandLog::append(const ChannelEvent& event) {
    // Making room first keeps the size at kCapacity, and raising the number keeps index 0 plus
    // m_firstNumber pointing at the right entry.
    if (m_entries.size() == kCapacity) {
        m_entries.pop_front();
        ++m_firstNumber;
    }
    LogEntry& entry = m_entries.emplace_back();
    entry.sinceStart = event.at - m_start;
    entry.kind = event.kind;
    const std::size_t kept = std::min(event.text.size(), kMaxTextBytes);
    entry.text.assign(event.text.substr(0, kept));
    // Adds what is cut here to what the channel had already dropped: 1500 characters with 200
    // dropped keep 1024 and omit 476 + 200 = 676.
    const std::size_t omitted = event.text.size() - kept + event.dropped;
    entry.omitted = static_cast<std::uint32_t>(
        std::min<std::size_t>(omitted, std::numeric_limits<std::uint32_t>::max()));
    if (event.kind == LogEntry::Kind::Reply || event.kind == LogEntry::Kind::TimedOut) {
        entry.roundTrip = event.roundTrip;
    }
    changed.notify();
}

void CommandLog::note(Clock::Duration at, std::string_view text, LogEntry::Kind kind) {
    ChannelEvent event{kind, at, text};
    append(event);
}

void CommandLog::clear() {
    // Must read the size before the queue is emptied. With first number 5 and 10 entries, the next
    // entry becomes number 15.
    m_firstNumber += m_entries.size();
    m_entries.clear();
    changed.notify();
}

std::string_view directionText(LogEntry::Kind kind) {
    switch (kind) {
        case LogEntry::Kind::Sent:
            return "Sent";
        case LogEntry::Kind::Reply:
            return "Reply";
        case LogEntry::Kind::TimedOut:
            return "Time-out";
        case LogEntry::Kind::PortError:
            return "Port error";
        case LogEntry::Kind::NotSent:
            return "Not sent";
        case LogEntry::Kind::Note:
            return "Note";
        case LogEntry::Kind::Check:
            return "Check";
    }
    return {};
}

std::string timeText(Clock::Duration sinceStart) {
    // A time before the start shows as 0.000. Otherwise 12005 ms splits into 12 and 5, and the
    // zero padding makes it 12.005.
    const auto ms = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

std::string roundTripText(const LogEntry& entry) {
    if (!entry.roundTrip) {
        return {};
    }
    const double ms = std::chrono::duration<double, std::milli>(*entry.roundTrip).count();
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

std::string shownText(const LogEntry& entry) {
    std::string shown = visibleText(entry.text);
    if (entry.omitted > 0) {
        shown += " ... (" + std::to_string(entry.omitted) + " more characters not kept)";
    }
    return shown;
}

std::string logLine(const LogEntry& entry) {
    std::string line = timeText(entry.sinceStart);
    line += '\t';
    line += directionText(entry.kind);
    line += '\t';
    line += shownText(entry);
    line += '\t';
    line += roundTripText(entry);
    return line;
}

}  // namespace kvr
