// The floor of a round trip: a minimal client on the bare terminal interface, no library between
// it and the device.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class RawTermiosClient {
public:
    RawTermiosClient() = default;
    RawTermiosClient(const RawTermiosClient&) = delete;
    RawTermiosClient& operator=(const RawTermiosClient&) = delete;
    ~RawTermiosClient() { close(); }

    // Opens the device in raw mode; an empty result means success, otherwise the reason.
    std::string open(const std::string& devicePath);
    void close();

    // Writes the command line and reads until the reply is complete ("OK" CR LF at the end, or
    // "ER" ... CR LF); false on a time-out or an error.
    bool exchange(std::string_view commandLine, std::chrono::milliseconds timeout,
                  std::string& reply);

private:
    int m_fd = -1;
};

// The sum in microseconds of the round trips of `lines`, each written with its carriage return;
// nothing when a reply was missing (said on standard error after `benchName`).
std::optional<double> sumOfRoundTripsUs(RawTermiosClient& client,
                                        const std::vector<std::string>& lines,
                                        std::chrono::milliseconds timeout, const char* benchName);

}  // namespace bench
