// One patch of the calibration software, read from its XML message: the colour, the background and
// where the patch sits on the screen, given directly in <calibration> or inside
// <shapes><rectangle>. The message comes from the network, so the reader refuses a document type
// declaration (and with it every entity trick), ignores elements and attributes it does not know,
// and refuses the patch when a number is not a number (a geometry value may have a decimal comma).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

struct PatchColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    // The depth the codes are given at: 8 or 10.
    int bits = 8;
};

struct PatchGeometry {
    // Fractions of the screen: the top-left corner and the size.
    double x = 0.0;
    double y = 0.0;
    double cx = 1.0;
    double cy = 1.0;

    // Covers the whole screen (within a thousandth of its size).
    bool isFullScreen() const;
    // The fraction of the screen's area the patch covers, 0 to 1.
    double area() const;
};

struct Patch {
    PatchColor color;
    std::optional<PatchColor> background;
    PatchGeometry geometry;
};

struct PatchRead {
    std::optional<Patch> patch;
    // Why the message was refused; empty when a patch was read.
    std::string problem;
};

PatchRead readPatch(std::string_view xml);

}  // namespace kvr
