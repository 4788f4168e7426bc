/*
 * Plays the part of a connection that can't be made: `open` reports the failure before it returns,
 * and there is never a byte to read.
 */
#include "calibration/offline_connection.h"

namespace kvr {

namespace {

class OfflineConnection final : public NetworkConnection {
public:
    void setEvents(Events events) override { m_events = std::move(events); }
    void open(const std::string& /*host*/, std::uint16_t /*port*/) override {
        // An empty std::function throws when called, so opening before `setEvents` has to stay
        // quiet.
        if (m_events.failed) {
            m_events.failed(Failure::Other,
                            "this program does not connect to the calibration software");
        }
    }
    void abort() override {}
    std::size_t bytesAvailable() const override { return 0; }
    std::string read(std::size_t /*maxBytes*/) override { return {}; }

private:
    Events m_events;
};

}  // namespace

std::unique_ptr<NetworkConnection> makeOfflineConnection() {
    return std::make_unique<OfflineConnection>();
}

}  // namespace kvr
