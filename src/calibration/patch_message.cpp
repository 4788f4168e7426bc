#include "calibration/patch_message.h"

#include <algorithm>
#include <cmath>

#include <QString>
#include <QXmlStreamReader>

namespace kvr {

namespace {

constexpr double kFullScreenTolerance = 0.001;

struct Refusal {
    std::string problem;
};

enum class Separator { Point, PointOrComma };

// A number attribute; absent gives the fallback, anything but a finite decimal number refuses the
// patch. With PointOrComma a single comma in a number without a point is its decimal point: some
// software writes its geometry in the decimal format of the user's language ("0,5").
double number(const QXmlStreamAttributes& attributes, const char* name, double fallback,
              std::optional<Refusal>& refusal, Separator separator = Separator::Point) {
    const QStringView text = attributes.value(QLatin1String(name));
    if (text.isNull()) {
        return fallback;
    }
    const QStringView trimmed = text.trimmed();
    const bool decimalComma = separator == Separator::PointOrComma &&
                              trimmed.count(QLatin1Char(',')) == 1 &&
                              !trimmed.contains(QLatin1Char('.'));
    bool ok = false;
    // Read in place; only a decimal comma needs a copy.
    const double value =
        decimalComma ? trimmed.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                     : trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        if (!refusal) {
            refusal = Refusal{"the attribute " + std::string(name) + " is not a number (\"" +
                              text.left(40).toString().toStdString() + "\")"};
        }
        return fallback;
    }
    return value;
}

int code(const QXmlStreamAttributes& attributes, const char* name,
         std::optional<Refusal>& refusal) {
    const double value = number(attributes, name, 0.0, refusal);
    // Saturated before it becomes an int; the range of the unit is applied later.
    return static_cast<int>(std::lround(std::clamp(value, -1.0e6, 1.0e6)));
}

PatchColor colorOf(const QXmlStreamAttributes& attributes, std::optional<Refusal>& refusal) {
    PatchColor color;
    color.red = code(attributes, "red", refusal);
    color.green = code(attributes, "green", refusal);
    color.blue = code(attributes, "blue", refusal);
    color.bits = code(attributes, "bits", refusal);
    if (!attributes.hasAttribute(QLatin1String("bits"))) {
        color.bits = 8;
    }
    if (!refusal && color.bits != 8 && color.bits != 10) {
        refusal = Refusal{"bits is " + std::to_string(color.bits) + "; only 8 and 10 are known"};
    }
    return color;
}

}  // namespace

bool PatchGeometry::isFullScreen() const {
    return x <= kFullScreenTolerance && y <= kFullScreenTolerance &&
           cx >= 1.0 - kFullScreenTolerance && cy >= 1.0 - kFullScreenTolerance;
}

double PatchGeometry::area() const {
    return std::clamp(cx, 0.0, 1.0) * std::clamp(cy, 0.0, 1.0);
}

PatchRead readPatch(std::string_view xml) {
    // One reader for every message, given back in its first state each time: building a reader
    // for each message took about a sixth of the time of reading it.
    thread_local QXmlStreamReader reader;
    reader.clear();
    reader.addData(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    Patch patch;
    bool haveColor = false;
    bool haveCalibration = false;
    std::optional<Refusal> refusal;
    while (!reader.atEnd() && !refusal) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                // Entities and external references come only with a document type declaration.
                return {std::nullopt,
                        "the message declares a document type (DTD), which is refused"};
            case QXmlStreamReader::EntityReference:
                return {std::nullopt, "the message refers to an entity, which is refused"};
            case QXmlStreamReader::StartElement: {
                const QStringView name = reader.name();
                if (name == QLatin1String("calibration")) {
                    haveCalibration = true;
                } else if (!haveCalibration) {
                    return {std::nullopt, "the message is not a calibration message"};
                } else if (name == QLatin1String("color")) {
                    patch.color = colorOf(reader.attributes(), refusal);
                    haveColor = true;
                } else if (name == QLatin1String("background")) {
                    patch.background = colorOf(reader.attributes(), refusal);
                } else if (name == QLatin1String("geometry")) {
                    const auto attributes = reader.attributes();
                    // Fractions of the screen have no thousands, so a comma can only be the
                    // decimal point there; codes keep the point alone.
                    const auto decimal = Separator::PointOrComma;
                    patch.geometry.x = number(attributes, "x", 0.0, refusal, decimal);
                    patch.geometry.y = number(attributes, "y", 0.0, refusal, decimal);
                    patch.geometry.cx = number(attributes, "cx", 1.0, refusal, decimal);
                    patch.geometry.cy = number(attributes, "cy", 1.0, refusal, decimal);
                }
                // Anything else (shapes, rectangle, elements of later versions) only holds these.
                break;
            }
            default:
                break;
        }
    }
    if (refusal) {
        return {std::nullopt, refusal->problem};
    }
    if (reader.hasError()) {
        return {std::nullopt, "the message is not well-formed XML (" +
                                  reader.errorString().left(80).toStdString() + ")"};
    }
    if (!haveColor) {
        return {std::nullopt, "the message has no colour"};
    }
    return {patch, {}};
}

}  // namespace kvr
