#include "hdr/metadata_transmission.h"

#include "hdr/hdr_tables.h"
#include "hdr/metadata_encoding.h"

namespace kvr {

std::vector<std::string> metadataLines(const HdrMetadataSet& set, std::string_view modeWord) {
    const int eotf = set.EOTF_RB.selected();
    return {
        std::string(kEotfWords.at(eotf)),
        std::string(kRedWord),
        chromaticityCode(set.Red_x.text(), set.Red_y.text()),
        std::string(kGreenWord),
        chromaticityCode(set.Green_x.text(), set.Green_y.text()),
        std::string(kBlueWord),
        chromaticityCode(set.Blue_x.text(), set.Blue_y.text()),
        std::string(kWhiteWord),
        chromaticityCode(set.White_x.text(), set.White_y.text()),
        std::string(kMaxLWord),
        asTypedValue(set.MaxL.text()),
        std::string(kMinLWord),
        minLuminanceText(set.MinL.text()),
        std::string(kMaxCLLWord),
        asTypedValue(set.MaxCLL.text()),
        std::string(kMaxFALLWord),
        asTypedValue(set.MaxFALL.text()),
        std::string(modeWord),
    };
}

}  // namespace kvr
