/*
 * Writes gradients, patterns and contours as object items of an open descriptor, and reads a
 * contour object back as a preset index. A writer opens an object, appends its items and closes
 * it; the begin and end calls must pair up, because the end call fills in the item count of the
 * innermost open descriptor. Lists work differently: their element count is written first, so the
 * loop that follows must append exactly that many elements.
 */
#include "io/descriptor/descriptor_objects.h"

#include <vector>

#include "base/numeric.h"
#include "composite/contours.h"
#include "io/descriptor/descriptor_lookup.h"

namespace orvane {

namespace {

int32_t rounded(float product) { return round_to_i32(double(product)); }

// Kinds other than 1 and 2 fall to "UsrS", the same split that decides in write_gradient_object
// whether a stop gets a "Clr " item; change both together.
std::string_view stop_type(uint8_t kind) {
    switch (kind) {
        case 1: return "FrgC";
        case 2: return "BckC";
        default: return "UsrS";
    }
}

}  // namespace

void write_gradient_object(DescriptorWriter& w, std::string_view key, std::string_view class_id,
                           const Gradient& gradient) {
    w.begin_object(key, class_id);
    w.write_text("Nm  ", gradient.name);
    w.write_enum("GrdF", "GrdF", "CstS");
    w.write_double("Intr", double(gradient.smoothness * 4096.f));
    w.begin_list("Clrs", uint32_t(gradient.stops.size()));
    for (const GradientStop& stop : gradient.stops) {
        w.begin_list_object("Clrt");
        // Stops of the foreground or background colour carry no colour of their own.
        if (stop.kind != 1 && stop.kind != 2) w.write_rgb_color("Clr ", stop.color);
        w.write_enum("Type", "Clry", stop_type(stop.kind));
        // A stop a quarter of the way along (0.25) is written as 1024, and a mid-point of 0.5 as
        // 50.
        w.write_long("Lctn", rounded(stop.pos * 4096.f));
        w.write_long("Mdpn", rounded(stop.mid * 100.f));
        w.end_descriptor();
    }
    w.begin_list("Trns", uint32_t(gradient.alpha_stops.size()));
    for (const AlphaStop& stop : gradient.alpha_stops) {
        w.begin_list_object("TrnS");
        w.write_unit_float("Opct", "#Prc", double(stop.alpha * 100.f));
        w.write_long("Lctn", rounded(stop.pos * 4096.f));
        w.write_long("Mdpn", rounded(stop.mid * 100.f));
        w.end_descriptor();
    }
    w.end_descriptor();
}

void write_pattern_object(DescriptorWriter& w, std::string_view key, std::string_view class_id,
                          std::string_view pattern_name) {
    w.begin_object(key, class_id);
    w.write_text("Nm  ", pattern_name);
    w.write_text("Idnt", pattern_id_for_name(pattern_name, 0));
    w.end_descriptor();
}

void write_pattern_ref(DescriptorWriter& w, std::string_view pattern_name, std::span<const PatternRecord> patterns) {
    std::string_view id;
    for (const PatternRecord& p : patterns) {
        if (p.pattern.name == pattern_name) {
            id = p.id;
            break;
        }
    }
    w.begin_object("Ptrn", "Ptrn");
    w.write_text("Nm  ", pattern_name);
    w.write_text("Idnt", id);
    w.end_descriptor();
}

void write_contour(DescriptorWriter& w, std::string_view key, uint8_t contour_index) {
    // Index 10 stays 10, while 11, 12 or 200 all become 11.
    const uint8_t index = contour_index > 10 ? 11 : contour_index;
    const std::span<const ContourPoint> points = contour_preset_points(index);
    w.begin_object(key, "ShpC");
    w.write_text("Nm  ", contour_name(index));
    w.begin_list("Crv ", uint32_t(points.size()));
    for (const ContourPoint& p : points) {
        w.begin_list_object("CrPt");
        w.write_double("Hrzn", double(p.x));
        w.write_double("Vrtc", double(p.y));
        // Written for corners only. The reader takes a missing "Cnty" as a smooth point, so
        // leaving it out loses nothing.
        if (p.corner) w.write_bool("Cnty", false);
        w.end_descriptor();
    }
    w.end_descriptor();
}

uint8_t descriptor_contour(std::span<const DescItem> items, std::string_view key) {
    // The first item of the key decides: if its value is not an object the result is 0, even when
    // a later item would fit. Keys that are not four bytes long never match.
    const DescValue* found = nullptr;
    for (const DescItem& item : items) {
        if (item.key.size() == 4 && item.key == key) {
            found = &item.value;
            break;
        }
    }
    const Descriptor* shape = found ? found->as_object() : nullptr;
    if (!shape) return 0;
    std::vector<ImportedContourPoint> points;
    if (const DescValue::List* curve = descriptor_list_at(shape->items, "Crv ")) {
        for (const DescValue& element : *curve) {
            const Descriptor* point = element.as_object();
            if (!point) continue;
            const auto x = descriptor_number_at(point->items, "Hrzn");
            const auto y = descriptor_number_at(point->items, "Vrtc");
            // A point lacking either coordinate is dropped, not placed at zero.
            if (!x || !y) continue;
            const auto continuity = descriptor_bool_at(point->items, "Cnty");
            // The flag is inverted: "Cnty" false gives a corner, true or missing gives none.
            points.push_back(ImportedContourPoint{*x, *y, continuity ? !*continuity : false});
        }
    }
    const std::string* name = descriptor_text_at(shape->items, "Nm  ");
    return contour_index_from_name(name ? std::string_view(*name) : std::string_view(), points);
}

}  // namespace orvane
