/*
 * Lays out a metadata set as the flat list of lines that HdrModes sends in order, and checks the
 * fields that go out as typed. Chromaticities and MinL are rebuilt as numbers by the encoding, so
 * the refusal check leaves them out.
 */
#include "hdr/metadata_transmission.h"

#include "hdr/hdr_tables.h"
#include "hdr/metadata_encoding.h"
#include "link/typed_value.h"

namespace kvr {

// Each keyword must stay directly ahead of its value. With set 1 as it starts, the list opens
// HDR_2084, HDR_R, 68003200.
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
        set.MaxL.text(),
        std::string(kMinLWord),
        minLuminanceText(set.MinL.text()),
        std::string(kMaxCLLWord),
        set.MaxCLL.text(),
        std::string(kMaxFALLWord),
        set.MaxFALL.text(),
        std::string(modeWord),
    };
}

// Fields are tried in the order Max L, Max CLL, Max FALL, so a second bad one is reported only
// once the first is corrected.
std::string metadataRefusal(const HdrMetadataSet& set) {
    const struct {
        std::string_view caption;
        const TextField& field;
    } asTyped[] = {
        {kMaxLCaption, set.MaxL}, {kMaxCLLCaption, set.MaxCLL}, {kMaxFALLCaption, set.MaxFALL}};
    for (const auto& [caption, field] : asTyped) {
        if (std::string refusal =
                asTypedRefusal("its " + std::string(caption) + " field", field.text());
            !refusal.empty()) {
            return refusal;
        }
    }
    return {};
}

}  // namespace kvr
