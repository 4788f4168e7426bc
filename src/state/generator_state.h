// The program's own picture of what the unit produces: the menu selections, the format flags, the
// custom border level and the eight status labels, with the routines that recompute the labels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catalogue/pattern_catalogue.h"
#include "panel/menu_item_array.h"
#include "panel/notifier.h"
#include "panel/radio_group.h"
#include "panel/text_control.h"
#include "state/generator_tables.h"

namespace kvr {

class GeneratorState {
public:
    GeneratorState();
    GeneratorState(const GeneratorState&) = delete;
    GeneratorState& operator=(const GeneratorState&) = delete;
    ~GeneratorState() = default;

    // Selections, one menu-item array each; the six format arrays form one selection, and so do the
    // nine pattern arrays.
    MenuItemArray Output;
    MenuItemArray DeepColor;
    MenuItemArray Channels;
    MenuItemArray Gray2Color;
    MenuItemArray F5994, F60, F50, F3DFP, F3DSSH, F3DTB;
    MenuItemArray WSize, CBSize, GS_PLUGE;
    std::array<MenuItemArray, kPatternArrayCount> patterns;

    MenuItemArray& pattern(PatternArray array) {
        return patterns.at(static_cast<std::size_t>(array));
    }
    const MenuItemArray& pattern(PatternArray array) const {
        return patterns.at(static_cast<std::size_t>(array));
    }
    // The format arrays in menu order, F5994 to F3DTB.
    std::array<MenuItemArray*, 6> formatArrays();
    // Every menu-item array of the menu bar, once each: what the enabling pass and the clear
    // routines go over, so a new array is added here and nowhere else.
    std::vector<MenuItemArray*> menuArrays();

    // Held by radio-button groups on the HDR tab; read here for the 10-bit rule.
    RadioGroup Color_Space;
    RadioGroup HDR_RB;
    RadioGroup HDR_BitDepth;

    bool KestrelSummit = false;

    // Format4K, Format4K6050, Format4K24 and Previous_420, as the last format chosen left them.
    const FormatFlags& formatFlags() const { return m_formatFlags; }
    void setFormatFlags(const FormatFlags& flags);
    bool Format4K() const { return m_formatFlags.format4K; }
    bool Format4K6050() const { return m_formatFlags.format4K6050; }
    bool Format4K24() const { return m_formatFlags.format4K24; }
    bool Previous_420() const { return m_formatFlags.previous420; }
    // A 2160p 4:2:0 item carries the checkmark. Unlike Previous_420, an output choice that clears
    // the format marks clears this too.
    bool any420Marked() const;
    // Emitted after the format flags changed.
    Notifier<> formatFlagsChanged;

    // The border level last set with "Windows Border" plus its mode mark; empty = unit defaults.
    std::string BorderValueText;

    Label Output_LBL, Format_LBL, DeepColor_LBL, Channels_LBL, Gray2Color_LBL;
    Label Group_LBL, Pattern_LBL, Border_LBL;

    // Rec 2020 or an HDR mode is active and the user has not allowed 8-bit operation.
    bool TenBitRequired() const;

    // The marks the program starts with; the unit is not told about them.
    void setDefaultMarks();

    void UpdateLabels();
    void UpdateChannelStatus();
    void UpdateWindowsBorderStatus();
    void ClearOutputCheckmarks();
    void ClearFormatCheckmarks();
    void ClearPatternCheckmarks();

private:
    FormatFlags m_formatFlags;
};

}  // namespace kvr
