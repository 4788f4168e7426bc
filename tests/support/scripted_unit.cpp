/*
 * Assembles bytes written to the fake port into lines ending in CR, records each, then answers
 * from the script within the same write callback.
 */
#include "support/scripted_unit.h"

#include <cstdio>
#include <utility>

namespace kvr::test {

ScriptedUnit::ScriptedUnit(FakePort& port, int unitPort) : unitPort(unitPort), m_port(port) {
    // The callback captures this, so the unit must stay in place for as long as the port may call
    // it.
    m_port.onWrite = [this](int p, std::string_view bytes) { received(p, bytes); };
    setFirmware(30);
}

void ScriptedUnit::setFirmware(int number, bool summit) {
    char version[32];
    std::snprintf(version, sizeof version, "KVR-4100 v1.%02d\r\nOK\r\n", number);
    replies["ver?"] = version;
    replies["Model?"] = summit ? "KVR-4100 Kestrel Summit\r\nOK\r\n" : "KVR-4100 Kestrel\r\nOK\r\n";
}

void ScriptedUnit::received(int port, std::string_view bytes) {
    // Kept per port between writes: "ve" followed by "r?\r" still gives one line, "ver?".
    std::string& partial = m_partial[port];
    for (const char c : bytes) {
        if (c != '\r') {
            partial.push_back(c);
            continue;
        }
        const std::string line = std::exchange(partial, {});
        transcript.push_back(line);
        portTranscript.emplace_back(port, line);
        // Tested after recording, so unanswered lines still reach both transcripts.
        if (port != unitPort || poweredOff || silentFor.contains(line)) {
            continue;
        }
        const auto it = replies.find(line);
        m_port.feedWriter(it != replies.end() ? it->second : std::string("OK\r\n"));
    }
}

}  // namespace kvr::test
