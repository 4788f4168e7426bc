// The command lines that carry one HDR metadata set to the unit, built from the fields' texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hdr/hdr_panel.h"

namespace kvr {

// The EOTF word, the keyword and value lines of the four chromaticities and four luminances, and
// the mode word once more: 18 lines, each one SendCommand. Built in full before anything is sent,
// so the values are those the fields held when the mode was chosen.
std::vector<std::string> metadataLines(const HdrMetadataSet& set, std::string_view modeWord);

// Why the set cannot be sent, naming the first luminance field whose typed text the unit must not
// receive ("its Max L field holds ..."); empty when the whole set can go.
std::string metadataRefusal(const HdrMetadataSet& set);

}  // namespace kvr
