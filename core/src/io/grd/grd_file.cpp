/*
 * Converts .grd gradient files to the model's gradients and back. Reading checks the fixed header,
 * decodes one descriptor tree, and treats the bytes after it as an optional hierarchy whose group
 * names are matched to presets by index. Custom presets become gradients through the two stop
 * converters and a final normalising step, while noise presets are only counted. Writing produces
 * the same header and a tree with one preset object per gradient.
 */
#include "io/grd/grd_file.h"

#include <utility>

#include "base/byte_reader.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_objects.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/descriptor/descriptor_stops.h"
#include "io/descriptor/descriptor_writer.h"
#include "model/gradient_record.h"

namespace orvane {
namespace {

CoreError grd_error(std::string_view reason) { return descriptor_error(kGrdErrorPrefix, reason); }

// The span points into the element's descriptor and must not outlive it. An element that is no
// object gives an empty span.
std::span<const DescItem> items_of(const DescValue& element) {
    const Descriptor* d = element.as_object();
    return d ? std::span<const DescItem>(d->items) : std::span<const DescItem>();
}

// Keeps what follows the last "=": "$$$/Sky=Dawn" gives "Dawn", a name without "=" stays whole,
// and one that ends in "=" becomes empty.
std::string plain_name(std::string text) {
    const size_t eq = text.rfind('=');
    return eq == std::string::npos ? text : text.substr(eq + 1);
}

}  // namespace

std::optional<GradientStop> color_stop_from_descriptor(const DescValue& element) {
    if (!element.as_object()) return std::nullopt;
    const std::span<const DescItem> items = items_of(element);
    GradientStop s;
    // Locations run from 0 to 4096, so 1024 gives 0.25. A missing location counts as 0 and a
    // missing mid-point as 50, which gives 0.5.
    s.pos = descriptor_number_at(items, "Lctn").value_or(0.f) / 4096.f;
    s.mid = descriptor_number_at(items, "Mdpn").value_or(50.f) / 100.f;
    // Any other type, or none, leaves the stop's default kind.
    if (const std::string* type = descriptor_enum_at(items, "Type")) {
        if (*type == "FrgC") s.kind = 1;
        if (*type == "BckC") s.kind = 2;
    }
    // An unreadable colour becomes black instead of dropping the stop, which keeps its position in
    // the gradient.
    s.color = descriptor_color(items, "Clr ").value_or(Rgb{0.f, 0.f, 0.f});
    return s;
}

std::optional<AlphaStop> opacity_stop_from_descriptor(const DescValue& element) {
    if (!element.as_object()) return std::nullopt;
    const std::span<const DescItem> items = items_of(element);
    AlphaStop s;
    s.pos = descriptor_number_at(items, "Lctn").value_or(0.f) / 4096.f;
    s.mid = descriptor_number_at(items, "Mdpn").value_or(50.f) / 100.f;
    // A percentage: 25 gives 0.25, and a missing value means opaque.
    s.alpha = descriptor_number_at(items, "Opct").value_or(100.f) / 100.f;
    return s;
}

Gradient gradient_from_grd_object(const Descriptor& grad, std::string group) {
    Gradient g;
    g.group = std::move(group);
    if (const DescValue::List* list = descriptor_list_at(grad.items, "Clrs"))
        g.stops = grd_collect_color_stops(*list, color_stop_from_descriptor);
    if (const DescValue::List* list = descriptor_list_at(grad.items, "Trns"))
        g.alpha_stops = grd_collect_opacity_stops(*list, opacity_stop_from_descriptor);
    if (const std::string* name = descriptor_text_at(grad.items, "Nm  ")) g.name = plain_name(*name);
    g.smoothness = descriptor_number_at(grad.items, "Intr").value_or(4096.f) / 4096.f;
    // Normalised last, once stops, name and smoothness are all in place.
    return gradient_normalized(g);
}

std::vector<std::string> read_grd_hierarchy(std::span<const uint8_t> rest) {
    static constexpr std::string_view kTag = "8BIMphry";
    // The 8 bytes after the tag are skipped unread, so the descriptor starts at byte 16.
    if (rest.size() < 16 || std::string_view(reinterpret_cast<const char*>(rest.data()), 8) != kTag) return {};
    ByteReader in(rest.subspan(16));
    auto d = read_descriptor(in, kGrdErrorPrefix);
    if (!d) return {};
    const DescValue::List* list = descriptor_list_at(d->items, "hierarchy");
    if (!list) return {};
    // A stack of the groups now open; a preset takes the innermost. The sequence Grup "Sky",
    // preset, Grup "Dawn", preset, groupEnd, preset gives "Sky", "Dawn", "Sky".
    std::vector<std::string> open;
    std::vector<std::string> groups;
    for (const DescValue& e : *list) {
        const Descriptor* o = e.as_object();
        if (!o) continue;
        if (o->class_id == "Grup") {
            const std::string* name = descriptor_text_at(o->items, "Nm  ");
            // A group without a name is pushed too, so that its groupEnd closes it and not its
            // parent.
            open.push_back(name ? *name : std::string());
        } else if (o->class_id == "groupEnd") {
            if (!open.empty()) open.pop_back();
        } else {
            // Any other class counts as a preset and takes a slot, even outside a group, because
            // callers match the result by index.
            groups.push_back(open.empty() ? std::string() : open.back());
        }
    }
    return groups;
}

Result<GrdImport> read_grd_file(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "8BGR")
        return grd_error("wrong signature");
    ByteReader in(bytes);
    in.skip(4);
    const uint16_t version = in.u16_be();
    // Tested before the version is compared, so a file that ends here is reported as truncated and
    // not as a wrong version.
    if (!in.ok()) return grd_error("truncated");
    if (version != 5) return grd_error("only version 5 is supported");
    const uint32_t descriptor_version = in.u32_be();
    if (!in.ok()) return grd_error("truncated");
    if (descriptor_version != 16) return grd_error("unknown descriptor version");
    auto top = read_descriptor(in, kGrdErrorPrefix);
    if (!top) return std::move(top).error();
    const std::vector<std::string> groups = read_grd_hierarchy(bytes.subspan(in.position()));

    GrdImport out;
    const DescValue::List* list = descriptor_list_at(top->items, "GrdL");
    if (!list) return out;
    // `k` counts every element, also those skipped below, to stay in step with `groups`: for
    // custom, noise, custom with groups A, A, B the second gradient gets B.
    for (size_t k = 0; k < list->size(); ++k) {
        const Descriptor* preset = (*list)[k].as_object();
        const Descriptor* grad = preset ? descriptor_object_at(preset->items, "Grad") : nullptr;
        if (!grad) continue;
        const std::string* form = descriptor_enum_at(grad->items, "GrdF");
        // A preset that names no form is taken as custom.
        if (form && *form == "ClNs") {
            ++out.noise_gradients;
            continue;
        }
        out.gradients.push_back(gradient_from_grd_object(*grad, k < groups.size() ? groups[k] : std::string()));
    }
    return out;
}

std::vector<uint8_t> encode_grd_file(std::span<const Gradient> gradients) {
    DescriptorWriter w;
    w.put_type("8BGR");
    // Two bytes, 0 and 5, make the big-endian 16-bit version that the reader expects.
    w.put_u8(0);
    w.put_u8(5);
    w.put_u32(16);
    w.begin_descriptor("null");
    // The count is written ahead of the elements, so the loop must emit exactly one object per
    // gradient.
    w.begin_list("GrdL", uint32_t(gradients.size()));
    for (const Gradient& g : gradients) {
        w.begin_list_object("Grdn");
        write_gradient_object(w, "Grad", "Grdn", g);
        w.end_descriptor();
    }
    w.end_descriptor();
    return w.take_bytes();
}

}  // namespace orvane
