/*
 * Judges the end of a reply from a rolling four-byte tail, and its beginning from the kept text.
 */
#include "link/reply_collector.h"

#include "link/unit_contract.h"

namespace kvr {

namespace {

constexpr std::uint32_t kOkTail = 0x4F4B0D0AU;   // "OK" CR LF
constexpr std::uint32_t kLineEndTail = 0x0D0AU;  // CR LF

}  // namespace

void ReplyCollector::clear() {
    m_text.clear();
    m_dropped = 0;
    m_tail = 0;
}

void ReplyCollector::add(char c) {
    if (m_text.size() < kLimit) {
        m_text.push_back(c);
    } else {
        ++m_dropped;
    }
    // Without the cast, a negative char would sign-extend and overwrite the earlier characters in
    // the tail.
    m_tail = (m_tail << 8) | static_cast<unsigned char>(c);
}

bool ReplyCollector::complete() const {
    if (m_tail == kOkTail) {
        return true;
    }
    return isErrorReply(m_text) && (m_tail & 0xFFFFU) == kLineEndTail;
}

}  // namespace kvr
