// A device on a pseudo-terminal that is not the unit and floods the port: it answers the first
// command line with a burst (or a stream without end), for the tests and benchmarks of the
// program's bounds.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace kvr::test {

class HostilePeer {
public:
    static constexpr std::size_t kEndless = static_cast<std::size_t>(-1);

    struct Script {
        // Sent at once in answer to the first command line.
        std::string answer;
        // Then this many bytes of `fill`; kEndless = until the peer is destroyed.
        std::size_t floodBytes = 0;
        char fill = 'x';
        // Sent after a finite flood.
        std::string ending;
    };

    explicit HostilePeer(Script script);
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;
    ~HostilePeer();

    // Empty when the pseudo-terminal could not be made.
    const std::string& devicePath() const { return m_path; }
    std::size_t bytesSent() const { return m_sent.load(); }
    // The answer and the whole flood have gone out (never, for a stream without end).
    bool finished() const { return m_finished.load(); }

private:
    void run(const std::stop_token& stop);
    bool writeAll(const std::stop_token& stop, const char* data, std::size_t size);

    Script m_script;
    int m_master = -1;
    std::string m_path;
    std::atomic<std::size_t> m_sent{0};
    std::atomic<bool> m_finished{false};
    std::jthread m_thread;
};

}  // namespace kvr::test
