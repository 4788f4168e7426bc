// The emulator's main loop: read command lines from the pty, record them, answer them.
#pragma once

#include <cstdint>

#include "line_assembler.h"
#include "options.h"
#include "pty_device.h"
#include "reply_writer.h"
#include "stop_signal.h"
#include "transcript.h"
#include "unit_model.h"

namespace emu {

class EmulatorLoop {
public:
    EmulatorLoop(const Options& options, PtyDevice& pty, const StopSignal& stop,
                 Transcript& transcript, UnitModel& unit);

    // Runs until a stop signal or the configured hang-up; returns the exit status.
    int run();

private:
    enum class Next { Continue, Finish, Fail };

    Next handleLine(const ReceivedLine& line);
    void hangUp();

    const Options& m_options;
    PtyDevice& m_pty;
    const StopSignal& m_stop;
    Transcript& m_transcript;
    UnitModel& m_unit;
    ReplyWriter m_writer;
    LineAssembler m_assembler;
    std::uint64_t m_answered = 0;
};

}  // namespace emu
