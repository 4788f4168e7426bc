/*
 * Collects bytes until a CR completes the line; LF is skipped before any other test, so CR LF ends
 * one line.
 */
#include "line_assembler.h"

namespace emu {

bool LineAssembler::feed(char byte, ReceivedLine& line) {
    if (byte == '\n')
        return false;
    if (m_discarding) {
        if (byte == '\r')
            m_discarding = false;
        return false;
    }
    if (byte == '\r') {
        line.text = std::move(m_buffer);
        line.overLong = false;
        // A moved-from string has unspecified content, so it is emptied before the next line.
        m_buffer.clear();
        return true;
    }
    m_buffer += byte;
    if (m_buffer.size() <= kMaxLineLength)
        return false;
    // Buffering unbounded garbage would let a runaway sender exhaust memory.
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_discarding = true;
    line.text.clear();
    line.overLong = true;
    return true;
}

}  // namespace emu
