/*
 * Keeps the picture of the generator's menus as marks, current items and format flags, and derives
 * the label texts from them. The constructor fills the menu arrays with captions from the constant
 * tables and the pattern catalogue. The selection classes change marks first and then call the
 * Update functions, which read what they find at that moment. UpdateLabels goes further and
 * corrects output marks, deep-colour marks and flags to fit the format and bit depth. Nothing here
 * calls SendCommand.
 */
#include "state/generator_state.h"

namespace kvr {

namespace {

// The field is a pointer to member, so one template serves tables with different row types.
template <typename Table, typename Field>
std::vector<std::string> captionsOf(const Table& table, Field field) {
    std::vector<std::string> captions;
    captions.reserve(std::size(table));
    for (const auto& row : table) {
        captions.emplace_back(row.*field);
    }
    return captions;
}

MenuItemArray formatArray(std::size_t family) {
    const auto& table = kFormatTables.at(family);
    return {std::string(table.arrayName), captionsOf(table.rows, &FormatRow::caption)};
}

// Position a holds group a of the catalogue; at() throws if the catalogue has fewer than nine
// groups.
std::array<MenuItemArray, kPatternArrayCount> patternArrays() {
    const auto& catalogue = patternCatalogue();
    auto make = [&](std::size_t a) {
        const auto& group = catalogue.at(a);
        return MenuItemArray(
            std::string(group.arrayName),
            std::vector<std::string>(group.captions.begin(), group.captions.end()));
    };
    return {make(0), make(1), make(2), make(3), make(4), make(5), make(6), make(7), make(8)};
}

// Indices from 2 up share the third row's text: 3 gives row 2.
std::string_view deepColorText(int index) {
    return kDeepColorTable.at(index <= 1 ? index : 2).labelText;
}

}  // namespace

GeneratorState::GeneratorState()
    : Output("Output", captionsOf(kOutputTable, &OutputRow::caption)),
      DeepColor("DeepColor", captionsOf(kDeepColorTable, &DeepColorRow::caption)),
      // The channel items are created with automatic enabling off.
      Channels("Channels", captionsOf(kChannelsTable, &ChannelsRow::captionYCbCr), false),
      Gray2Color("Gray2Color", captionsOf(kGray2ColorTable, &Gray2ColorRow::caption)),
      F5994(formatArray(0)),
      F60(formatArray(1)),
      F50(formatArray(2)),
      F3DFP(formatArray(3)),
      F3DSSH(formatArray(4)),
      F3DTB(formatArray(5)),
      WSize("WSize", captionsOf(kWSizeTable, &ModifierRow::caption)),
      CBSize("CBSize", captionsOf(kCBSizeTable, &ModifierRow::caption)),
      GS_PLUGE("GS_PLUGE", captionsOf(kGsPlugeTable, &ModifierRow::caption)),
      patterns(patternArrays()),
      Color_Space("Color_Space", {"Rec 709", "Rec 2020"}),
      HDR_RB("HDR_RB", {"Off", "HDR10_1", "HDR10_2", "HLG"}),
      HDR_BitDepth("HDR_BitDepth", {"Standard 10-bits", "Allow 8-bits"}) {}

// The order must match kFormatTables, because FormatSelection uses one family number for both:
// family 3 is F3DFP here and formatArray(3) in the constructor.
std::array<MenuItemArray*, 6> GeneratorState::formatArrays() {
    return {&F5994, &F60, &F50, &F3DFP, &F3DSSH, &F3DTB};
}

// The pointers lead to members of this object and must not outlive it. The colour-space, HDR and
// bit-depth radio groups are not included.
std::vector<MenuItemArray*> GeneratorState::menuArrays() {
    std::vector<MenuItemArray*> arrays{&Output, &DeepColor, &Channels, &Gray2Color};
    for (auto* format : formatArrays()) {
        arrays.push_back(format);
    }
    arrays.insert(arrays.end(), {&WSize, &CBSize, &GS_PLUGE});
    for (auto& pattern : patterns) {
        arrays.push_back(&pattern);
    }
    return arrays;
}

void GeneratorState::setFormatFlags(const FormatFlags& flags) {
    if (flags == m_formatFlags) {
        return;
    }
    // Stored before the notification, so a listener that reads the flags sees the new ones.
    m_formatFlags = flags;
    formatFlagsChanged.notify();
}

// Reads the marks, not the flags: after ClearFormatCheckmarks this is false even while
// Previous_420 still holds.
bool GeneratorState::any420Marked() const {
    return F5994.isMarked(kF5994Item420) || F60.isMarked(kF60Item420) || F50.isMarked(kF50Item420);
}

// Rec 2020 with HDR off and "Standard 10-bits" gives true; "Allow 8-bits" gives false whatever the
// other two groups say.
bool GeneratorState::TenBitRequired() const {
    return (Color_Space.isSelected(1) || !HDR_RB.isSelected(0)) && HDR_BitDepth.isSelected(0);
}

// Adds marks without clearing any, so it expects a state with nothing marked yet. It sets no label
// or flag itself.
void GeneratorState::setDefaultMarks() {
    Output.mark(2);
    DeepColor.mark(0);
    Channels.mark(0);
    Gray2Color.mark(0);
    pattern(PatternArray::Color75).mark(0);
    F5994.mark(0);
    WSize.mark(3);
    CBSize.mark(2);
    GS_PLUGE.mark(0);
}

void GeneratorState::UpdateLabels() {
    const int k = Output.currentIndex();
    const int d = DeepColor.currentIndex();
    const std::string outputCaption = Output.caption(k);
    if (TenBitRequired()) {
        if (Format4K()) {
            DeepColor_LBL.setText(std::string(kNotApplicableText));
            // Tests the label left by an earlier update, so it has to come before Output_LBL is
            // overwritten below.
            if (Output_LBL.text() == kOutput420Text) {
                // The 4:2:0 format no longer applies once 10 bits are required.
                Format_LBL.setText({});
                ClearFormatCheckmarks();
            }
            Output_LBL.setText(Output.caption(1));
            ClearOutputCheckmarks();
            Output.mark(1);
            // Changed on a copy and handed to setFormatFlags, so listeners are told when
            // previous420 drops and hear nothing when it was already false.
            FormatFlags flags = m_formatFlags;
            flags.previous420 = false;
            setFormatFlags(flags);
        } else if (!Output.isMarked(0) && !Output.isMarked(1)) {
            // Outputs other than the two 4:2:2 items need deep colour on to carry 10 bits, so the
            // mark moves from item 0 to item 1 and the output stays.
            DeepColor_LBL.setText(std::string(kDeepColorTable[1].labelText));
            DeepColor.unmark(0);
            DeepColor.mark(1);
            Output_LBL.setText(outputCaption);
        } else {
            // Either 4:2:2 item ends as the 10-bit one: with output 0 marked, the mark moves to 1.
            DeepColor_LBL.setText(std::string(kNotApplicableText));
            Output_LBL.setText(Output.caption(1));
            ClearOutputCheckmarks();
            Output.mark(1);
        }
        // Without this return the branches below could replace the 10-bit picture with the 4:2:0
        // one.
        return;
    }
    // A Kestrel Summit gets here only through Previous_420. The 4:2:0 output is shown by the label
    // alone, with no output item marked, and the 10-bit branch above later recognises it by that
    // text.
    if ((Format4K6050() && !KestrelSummit) || Previous_420()) {
        Output_LBL.setText(std::string(kOutput420Text));
        ClearOutputCheckmarks();
        DeepColor_LBL.setText(std::string(kNotApplicableText));
    } else if (Format4K24()) {
        Output_LBL.setText(outputCaption);
        DeepColor_LBL.setText(std::string(kNotApplicableText));
    } else {
        Output_LBL.setText(outputCaption);
        DeepColor_LBL.setText(std::string(deepColorText(d)));
    }
}

// The text depends on both the channel and the output type, so this must run after a change to
// either.
void GeneratorState::UpdateChannelStatus() {
    const auto& row = kChannelsTable.at(Channels.currentIndex());
    Channels_LBL.setText(
        std::string(Output.currentIndex() > kLastYCbCrOutput ? row.labelRGB : row.labelYCbCr));
}

void GeneratorState::UpdateWindowsBorderStatus() {
    // Items 3 to 13 of the grayscale arrays are the window patterns, shown on a grey border.
    constexpr int firstWindow = 3;
    constexpr int lastWindow = 13;
    std::string defaultLevel;
    if (pattern(PatternArray::Grayscale10).anyMarkedIn(firstWindow, lastWindow)) {
        defaultLevel = "0%";
    }
    if (pattern(PatternArray::Grayscale100).anyMarkedIn(firstWindow, lastWindow)) {
        defaultLevel = "0%";
    }
    // Tested last, so its level wins if several grayscale arrays have a window marked.
    if (pattern(PatternArray::Grayscale109).anyMarkedIn(firstWindow, lastWindow)) {
        defaultLevel = "100%";
    }
    // A border value the user set shows only while a window pattern is marked. With item 5 of
    // Grayscale109 marked and BorderValueText empty, the label ends in "100% (Default)"; otherwise
    // it ends in BorderValueText.
    if (defaultLevel.empty()) {
        Border_LBL.setText(std::string(kNotApplicableText));
    } else if (BorderValueText.empty()) {
        Border_LBL.setText(std::string(kGrayBorderPrefix) + defaultLevel + " (Default)");
    } else {
        Border_LBL.setText(std::string(kGrayBorderPrefix) + BorderValueText);
    }
}

void GeneratorState::ClearOutputCheckmarks() {
    Output.unmarkAll();
}

void GeneratorState::ClearFormatCheckmarks() {
    for (auto* array : formatArrays()) {
        array->unmarkAll();
    }
}

void GeneratorState::ClearPatternCheckmarks() {
    for (auto& array : patterns) {
        array.unmarkAll();
    }
}

}  // namespace kvr
