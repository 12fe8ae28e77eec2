/*
 * Holds one constant table that ties command ids to Photoshop event ids, and turns a descriptor's
 * items into a command's parameters. A caller looks up an event by either id and passes its rows
 * to params_from_descriptor, which reads one item per row. Everything returned by pointer or span
 * refers to static constant data, so it stays valid for the whole run and needs no locking.
 */
#include "io/atn/photoshop_events.h"

#include <array>
#include <string>

#include "io/descriptor/descriptor_lookup.h"

namespace orvane {

namespace {

using K = EventParamKind;

constexpr EventParam px(std::string_view key, std::string_view param) {
    return {key, param, K::UnitFloat, "#Pxl", {}, {}};
}
constexpr EventParam pct(std::string_view key, std::string_view param) {
    return {key, param, K::UnitFloat, "#Prc", {}, {}};
}
// Long, Double and Bool rows leave the unit and the enum fields empty, since only UnitFloat and
// Enum rows use them.
constexpr EventParam lng(std::string_view key, std::string_view param) { return {key, param, K::Long, {}, {}, {}}; }
constexpr EventParam dbl(std::string_view key, std::string_view param) { return {key, param, K::Double, {}, {}, {}}; }
constexpr EventParam flag(std::string_view key, std::string_view param) { return {key, param, K::Bool, {}, {}, {}}; }

// The position is the parameter's value: "Unfr" reads as 0 and "Gsn " as 1, so reordering would
// change what a stored number means. The trailing space is part of the id.
constexpr std::array<std::string_view, 2> kDistributions = {"Unfr", "Gsn "};

// Shared by four events (Gaussian Blur, Box Blur, Median and High Pass), so a change here reaches
// all of them.
constexpr EventParam kRadius[] = {px("Rds ", "radius")};
constexpr EventParam kMotion[] = {lng("Angl", "angle"), px("Dstn", "distance")};
constexpr EventParam kUnsharp[] = {pct("Amnt", "amount"), px("Rds ", "radius"), lng("Thsh", "threshold")};
// "Dstr" appears twice because it is both the item's key and the enumeration's type id.
constexpr EventParam kNoise[] = {{"Dstr", "distribution", K::Enum, {}, "Dstr", kDistributions},
                                 pct("Nose", "amount"), flag("Mnch", "mono")};
constexpr EventParam kMosaic[] = {px("ClSz", "cell")};
constexpr EventParam kTwirl[] = {lng("Angl", "angle")};
constexpr EventParam kEmboss[] = {lng("Angl", "angle"), lng("Hght", "height"), lng("Amnt", "amount")};
constexpr EventParam kBrightness[] = {lng("Brgh", "brightness"), lng("Cntr", "contrast"), flag("useLegacy", "use_legacy")};
constexpr EventParam kPosterize[] = {lng("Lvls", "levels")};
constexpr EventParam kThreshold[] = {lng("Lvl ", "level")};
constexpr EventParam kExposure[] = {dbl("Exps", "exposure"), dbl("Ofst", "offset"), dbl("gammaCorrection", "gamma")};
constexpr EventParam kVibrance[] = {lng("vibrance", "vibrance"), lng("Strt", "saturation")};

// Ids are compared whole, so padding spaces as in "Blr " must stay. An event with {} has no rows,
// and its parameter map comes out empty.
constexpr PhotoshopEvent kEvents[] = {
    {"filter.blur.gaussian", "GsnB", "Gaussian Blur", kRadius},
    {"filter.blur.box", "boxblur", "Box Blur", kRadius},
    {"filter.blur.motion", "MtnB", "Motion Blur", kMotion},
    {"filter.blur.blur", "Blr ", "Blur", {}},
    {"filter.blur.blur_more", "BlrM", "Blur More", {}},
    {"filter.sharpen.unsharp_mask", "UnsM", "Unsharp Mask", kUnsharp},
    {"filter.sharpen.sharpen", "Shrp", "Sharpen", {}},
    {"filter.noise.add", "AdNs", "Add Noise", kNoise},
    {"filter.noise.median", "Mdn ", "Median", kRadius},
    {"filter.noise.despeckle", "Dspc", "Despeckle", {}},
    {"filter.other.high_pass", "HghP", "High Pass", kRadius},
    {"filter.pixelate.mosaic", "Msc ", "Mosaic", kMosaic},
    {"filter.distort.twirl", "Twrl", "Twirl", kTwirl},
    {"filter.stylize.emboss", "Embs", "Emboss", kEmboss},
    {"filter.stylize.find_edges", "FndE", "Find Edges", {}},
    {"image.adjust.brightness_contrast", "BrgC", "Brightness/Contrast", kBrightness},
    {"image.adjust.posterize", "Pstr", "Posterize", kPosterize},
    {"image.adjust.threshold", "Thrs", "Threshold", kThreshold},
    {"image.adjust.exposure", "exposure", "Exposure", kExposure},
    {"image.adjust.vibrance", "vibrance", "Vibrance", kVibrance},
    {"image.adjust.invert", "Invr", "Invert", {}},
    {"image.adjust.desaturate", "Dstt", "Desaturate", {}},
    {"image.adjust.equalize", "Eqlz", "Equalize", {}},
};

}  // namespace

std::span<const PhotoshopEvent> photoshop_events() { return kEvents; }

const PhotoshopEvent* photoshop_event_for_command(std::string_view command_id) {
    for (const PhotoshopEvent& e : kEvents)
        if (e.command_id == command_id) return &e;
    return nullptr;
}

const PhotoshopEvent* photoshop_event_for_id(std::string_view event_id) {
    for (const PhotoshopEvent& e : kEvents)
        if (e.event_id == event_id) return &e;
    return nullptr;
}

ParamMap params_from_descriptor(std::span<const EventParam> rows, std::span<const DescItem> items) {
    ParamMap out;
    for (const EventParam& row : rows) {
        // A row whose item is absent adds no entry; no default is filled in here, so the map can
        // hold fewer entries than there are rows.
        const DescValue* v = descriptor_value_at(items, row.descriptor_key);
        if (!v) continue;
        // Stays empty when the item doesn't fit the row's kind, which keeps "not found" apart from
        // a real 0.
        std::optional<float> value;
        switch (row.kind) {
            case K::UnitFloat:
            case K::Long:
            case K::Double: value = descriptor_number_at(items, row.descriptor_key); break;
            case K::Bool:
                if (const bool* b = v->as_bool()) value = *b ? 1.f : 0.f;
                break;
            case K::Enum:
                if (const std::string* e = v->as_enum()) {
                    // The matching index becomes the number: for Add Noise, "Gsn " at index 1
                    // gives distribution = 1. An id not in the list leaves the value empty.
                    for (size_t i = 0; i < row.values.size(); ++i)
                        if (row.values[i] == *e) value = float(i);
                }
                break;
        }
        if (value) out[std::string(row.param_key)] = *value;
    }
    return out;
}

}  // namespace orvane
