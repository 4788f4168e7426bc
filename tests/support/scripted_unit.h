// A protocol-level fake unit on a FakePort: answers each received command line from a script and
// records every line, so a test compares the transcript with a table.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fake_port.h"

namespace kvr::test {

class ScriptedUnit {
public:
    // The unit sits on port `unitPort` of the fake port's list; other ports answer nothing.
    explicit ScriptedUnit(FakePort& port, int unitPort = 0);

    // Replies by exact command line; every other line is answered "OK" CR LF.
    std::map<std::string, std::string> replies;
    // Command lines that get no answer at all.
    std::set<std::string> silentFor;
    // No answer to anything (a unit switched off).
    bool poweredOff = false;
    int unitPort;

    // Every command line received by any port, in order, without its CR.
    std::vector<std::string> transcript;
    // The same, with the index of the port that received it.
    std::vector<std::pair<int, std::string>> portTranscript;

    void setFirmware(int number, bool summit = true);
    void clearTranscript() {
        transcript.clear();
        portTranscript.clear();
    }

private:
    void received(int port, std::string_view bytes);

    FakePort& m_port;
    std::map<int, std::string> m_partial;
};

}  // namespace kvr::test
