#include "cli/ctl_hdr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <QString>

#include "cli/command_options.h"
#include "cli/ctl_outcome.h"
#include "hdr/hdr_guard.h"
#include "hdr/hdr_tables.h"
#include "hdr/metadata_transmission.h"

namespace kvr {

namespace {

constexpr std::string_view kEotfOption = "--eotf";
constexpr std::string_view kPrimariesOption = "--primaries";

// The luminance fields, sent as typed or as the unit's minimum-luminance steps.
struct LuminanceOption {
    std::string_view option;
    TextField HdrMetadataSet::*field;
};
constexpr std::array<LuminanceOption, 4> kLuminanceOptions{{
    {"--max-l", &HdrMetadataSet::MaxL},
    {"--min-l", &HdrMetadataSet::MinL},
    {"--max-cll", &HdrMetadataSet::MaxCLL},
    {"--max-fall", &HdrMetadataSet::MaxFALL},
}};

// The chromaticity pairs, each written "X,Y".
struct ChromaticityOption {
    std::string_view option;
    TextField HdrMetadataSet::*x;
    TextField HdrMetadataSet::*y;
};
constexpr std::array<ChromaticityOption, 4> kChromaticityOptions{{
    {"--red", &HdrMetadataSet::Red_x, &HdrMetadataSet::Red_y},
    {"--green", &HdrMetadataSet::Green_x, &HdrMetadataSet::Green_y},
    {"--blue", &HdrMetadataSet::Blue_x, &HdrMetadataSet::Blue_y},
    {"--white", &HdrMetadataSet::White_x, &HdrMetadataSet::White_y},
}};

constexpr int kHdr10Set1 = 1;
constexpr int kHdr10Set2 = 2;

bool sameCaption(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The index of the caption in the group, or -1.
int captionIndex(const RadioGroup& group, std::string_view caption) {
    for (int i = 0; i < group.count(); ++i) {
        if (sameCaption(group.caption(i), caption)) {
            return i;
        }
    }
    return -1;
}

std::string captionList(const RadioGroup& group) {
    std::string list;
    for (int i = 0; i < group.count(); ++i) {
        list += (i == 0 ? "\"" : ", \"") + group.caption(i) + "\"";
    }
    return list;
}

PushButton* presetButton(HdrMetadataSet& set, std::string_view caption) {
    for (PushButton* button : {&set.R2020_Primaries, &set.DCIP3_Primaries, &set.R709_Primaries}) {
        if (sameCaption(button->caption(), caption)) {
            return button;
        }
    }
    return nullptr;
}

// Fills the set's fields as typed into the tab, after checking every option, so a refused option
// leaves the fields as they were. Returns why an option cannot be taken, or empty.
std::string fillSet(HdrMetadataSet& set, const CommandOptions& options) {
    PushButton* preset = nullptr;
    if (const std::string* caption = options.value(kPrimariesOption)) {
        preset = presetButton(set, *caption);
        if (preset == nullptr) {
            return R"(--primaries takes "Rec 2020", "DCI-P3" or "Rec 709", not ")" + *caption +
                   "\"";
        }
    }
    int eotf = -1;
    if (const std::string* caption = options.value(kEotfOption)) {
        eotf = captionIndex(set.EOTF_RB, *caption);
        if (eotf < 0) {
            return "--eotf takes " + captionList(set.EOTF_RB) + ", not \"" + *caption + "\"";
        }
    }
    for (const ChromaticityOption& pair : kChromaticityOptions) {
        if (const std::string* text = options.value(pair.option);
            text != nullptr && splitAtCommas(*text).size() != 2) {
            return std::string(pair.option) + " takes x and y as X,Y, not \"" + *text + "\"";
        }
    }

    // A preset first, as a person would press it before adjusting one of its values.
    if (preset != nullptr) {
        preset->click();
    }
    for (const ChromaticityOption& pair : kChromaticityOptions) {
        if (const std::string* text = options.value(pair.option)) {
            const std::vector<std::string> xy = splitAtCommas(*text);
            (set.*pair.x).setText(xy[0]);
            (set.*pair.y).setText(xy[1]);
        }
    }
    for (const LuminanceOption& luminance : kLuminanceOptions) {
        if (const std::string* text = options.value(luminance.option)) {
            (set.*luminance.field).setText(*text);
        }
    }
    if (eotf >= 0) {
        set.EOTF_RB.select(eotf);
    }
    return {};
}

}  // namespace

CtlResult ctlHdr(Controller& controller, const std::vector<std::string>& args) {
    const CommandOptions options = parseCommandOptions("hdr", args);
    if (!options.problem.empty()) {
        return ctlRefused(options.problem);
    }
    GeneratorState& state = controller.state;
    RadioGroup& modes = state.HDR_RB;
    if (options.operands.size() != 1) {
        return ctlRefused("hdr takes one mode: " + captionList(modes));
    }
    const int mode = captionIndex(modes, options.operands.front());
    if (mode < 0) {
        return ctlRefused("there is no HDR mode \"" + options.operands.front() +
                          "\"; the modes are " + captionList(modes));
    }
    const bool hdr10 = mode == kHdr10Set1 || mode == kHdr10Set2;
    if (!hdr10 && !options.values.empty()) {
        return ctlRefused("the metadata options go with HDR10_1 or HDR10_2, not " +
                          modes.caption(mode));
    }
    // The tab disables its modes and "Update" while grays are rendered in one colour.
    if (!modes.isEnabled()) {
        return ctlRefused(
            "the window would not offer the HDR modes now: grays are rendered in "
            "one colour (Gray to Color is not Normal)");
    }
    // The unit's 4:2:0 rule: the window's click would turn HDR off again and send nothing.
    if (mode != kHdrOff && fourTwoZeroGuardHolds(state)) {
        return ctlRefused("the window would not turn " + modes.caption(mode) +
                          " on now: a 2160p 4:2:0 format carries only 8 bits while "
                          "\"Standard 10-bits\" is selected");
    }

    HdrPanel& panel = controller.hdr;
    HdrMetadataSet& set = mode == kHdr10Set2 ? panel.set2 : panel.set1;
    if (hdr10) {
        if (std::string problem = fillSet(set, options); !problem.empty()) {
            return ctlRefused(problem);
        }
    }

    const std::string setRefusal = hdr10 ? metadataRefusal(set) : std::string();
    ReplyAreaNotes notes(controller.channel);
    if (modes.isSelected(mode)) {
        // The mode is on already: the window's user sends the edited set with "Update".
        panel.Update_PB.click();
    } else {
        modes.select(mode);
    }

    CtlResult result;
    if (ctlLinkLost(controller, result)) {
        return result;
    }
    if (!setRefusal.empty()) {
        // The handler sent nothing and said which field in the reply area.
        return ctlRefused(notes.last().empty()
                              ? modes.caption(mode) + " was not sent: " + setRefusal
                              : notes.last());
    }
    result.text = "HDR mode: " + modes.caption(mode) + "\n";
    result.json["hdrMode"] = QString::fromStdString(modes.caption(mode));
    result.json["colorSpace"] =
        QString::fromStdString(state.Color_Space.caption(state.Color_Space.selected()));
    return result;
}

}  // namespace kvr
