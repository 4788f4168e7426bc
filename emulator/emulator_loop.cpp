/*
 * Waits on the pty and the stop signal together, cuts the bytes read into lines, records them and
 * sends the unit's answers. run() turns the verdict of handleLine() into the exit status: 0 for a
 * stop or a configured hang-up, 1 for a failure. Lines that arrive in one read are handled in
 * order, and a verdict to end drops the rest.
 */
#include "emulator_loop.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace emu {
namespace {

constexpr int kDrainStepMs = 10;
constexpr int kDrainLimitMs = 1000;

void complain(const char* what) {
    std::fprintf(stderr, "kvr4100-emulator: %s\n", what);
}

}  // namespace

// References to all five arguments are kept, so they must outlive the loop.
EmulatorLoop::EmulatorLoop(const Options& options, PtyDevice& pty, const StopSignal& stop,
                           Transcript& transcript, UnitModel& unit)
    : m_options(options),
      m_pty(pty),
      m_stop(stop),
      m_transcript(transcript),
      m_unit(unit),
      m_writer(pty.masterFd(), stop,
               ReplyStyle{options.latencyMs, options.byteByByte, options.stray}) {}

int EmulatorLoop::run() {
    // A count of 0 has to be caught here, because handleLine() tests it only after an answer.
    if (m_options.hangupAfter && *m_options.hangupAfter == 0) {
        hangUp();
        return 0;
    }
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_pty.masterFd(), POLLIN, 0}, {m_stop.fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            complain(std::strerror(errno));
            return 1;
        }
        // Testing the stop descriptor first lets a stop win over input that is waiting.
        if (fds[1].revents & POLLIN)
            return 0;
        // Hang-up and error events go on to read() as well, which then reports the cause; skipping
        // them would make poll() return at once, over and over.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            continue;
        const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0) {
            // Cannot happen while we hold the slave open; stop rather than spin.
            complain(n == 0 ? "the terminal closed" : std::strerror(errno));
            return 1;
        }
        ReceivedLine line;
        for (ssize_t i = 0; i < n; ++i) {
            if (!m_assembler.feed(buffer[i], line))
                continue;
            switch (handleLine(line)) {
                case Next::Continue:
                    break;
                case Next::Finish:
                    return 0;
                case Next::Fail:
                    return 1;
            }
        }
    }
}

EmulatorLoop::Next EmulatorLoop::handleLine(const ReceivedLine& line) {
    // An over-long line is kept out of the transcript but still goes to the unit for an answer.
    if (!line.overLong)
        m_transcript.append(line.text);
    // Silent mode returns before the count below, so unanswered lines do not bring a hang-up
    // nearer.
    if (m_options.silent)
        return Next::Continue;
    switch (m_writer.send(m_unit.answer(line))) {
        case ReplyWriter::Outcome::Sent:
            break;
        case ReplyWriter::Outcome::Stopped:
            return Next::Finish;
        case ReplyWriter::Outcome::Failed:
            complain("writing a reply failed");
            return Next::Fail;
    }
    ++m_answered;
    // With hangupAfter at 2, the first answer makes the count 1 and the loop goes on; the second
    // makes it 2 and hangs up, its reply already sent.
    if (m_options.hangupAfter && m_answered >= *m_options.hangupAfter) {
        hangUp();
        return Next::Finish;
    }
    return Next::Continue;
}

void EmulatorLoop::hangUp() {
    // A hang-up discards what the client has not read yet; give it a moment
    // to collect the last reply first.
    for (int waited = 0; waited < kDrainLimitMs && m_pty.clientHasUnread();
         waited += kDrainStepMs) {
        // At most 100 steps of 10 ms are waited, about 1 s. A false result ends the wait early,
        // but the hang-up still follows.
        if (!m_stop.sleepFor(kDrainStepMs))
            break;
    }
    m_pty.hangUp();
    complain("hung up");
}

}  // namespace emu
