// The session's checked patches, kept small enough for a session of hours: one compact row per
// patch (what was asked, what was sent, what the analyzer read, the verdict), the oldest dropped
// past kCapacity. "Save Patch Report..." writes them as CSV.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "calibration/patch_check.h"
#include "link/clock.h"

namespace kvr {

struct PatchReportRow {
    // Milliseconds since the program's start: when the message was in hand, and when the patch was
    // shown (its last line answered).
    std::int64_t receivedMs = 0;
    std::int64_t shownMs = 0;
    std::int32_t number = 0;
    // As the calibration software asked, before any clamping.
    std::array<std::int32_t, 3> requested{};
    // The clamped levels at the patch's depth: the codes sent are these in 10-bit terms, and the
    // expected analyzer codes are these too.
    std::array<std::int16_t, 3> levels{};
    // Saturated to 32 bits: no analyzer's code comes near, and the row stays small.
    std::array<std::int32_t, 3> measured{};
    std::uint8_t bits = 10;
    std::uint8_t analyzerDepth = 0;
    bool rgbInput = true;
    std::uint8_t comparedMask = 0;  // bit c: component c was compared
    CheckStatus status = CheckStatus::NoReply;

    bool compared(int component) const { return (comparedMask >> component & 1U) != 0; }
};

class PatchReport {
public:
    // 64 bytes a row: a day of patches at one a second stays under ten megabytes.
    static constexpr std::size_t kCapacity = 100'000;

    explicit PatchReport(Clock::Duration start) : m_start(start) {}

    void clear();
    void add(PatchReportRow row);
    // Milliseconds since the start for the rows' times.
    std::int64_t sinceStartMs(Clock::Duration at) const;

    const std::deque<PatchReportRow>& rows() const { return m_rows; }
    // Rows dropped from the front since the session began.
    std::size_t dropped() const { return m_dropped; }

private:
    Clock::Duration m_start;
    std::deque<PatchReportRow> m_rows;
    std::size_t m_dropped = 0;
};

// The report as CSV: a header line, then one line per row: patch number, received and shown
// seconds since start, requested red, green, blue and bits, the 10-bit codes sent, expected red,
// green, blue, the analyzer's input and depth, measured and delta values (red, green, blue, or Y,
// Cb, Cr for YCbCr input; deltas only where compared), status. Lines end with CR LF.
std::string patchReportCsv(const PatchReport& report);

}  // namespace kvr
