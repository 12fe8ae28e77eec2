/*
 * Reads an action set file into an ActionSet and writes one back. Reading goes from set to action
 * to step, and the first failure at any level ends the whole read with an error. Events found in
 * the event table become commands with parameters, while others are kept as raw bytes that
 * write_step later puts back. Writing never fails: a step without a known event is left out and
 * counted.
 */
#include "io/atn/action_set_file.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "base/byte_reader.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "io/atn/photoshop_events.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/descriptor/descriptor_writer.h"

namespace orvane {

namespace {

CoreError atn_error(std::string_view reason) { return descriptor_error(kAtnErrorPrefix, reason); }

Result<ActionStep> read_step(ByteReader& in) {
    // Kept so that the whole step, from this byte on, can be copied if its event turns out to be
    // unknown.
    const size_t start = in.position();
    in.skip(1);  // expanded
    const bool enabled = in.u8() != 0;
    const bool dialog = in.u8() != 0;
    in.skip(1);  // dialog options
    const auto kind = in.bytes(4);
    if (!in.ok()) return atn_error("truncated");
    std::string event_id;
    if (std::memcmp(kind.data(), "TEXT", 4) == 0) {
        auto id = read_byte_string(in, kAtnErrorPrefix);
        if (!id) return std::move(id).error();
        event_id = std::move(*id);
    } else if (std::memcmp(kind.data(), "long", 4) == 0) {
        const auto code = in.bytes(4);
        if (!in.ok()) return atn_error("truncated");
        // The four code bytes can hold anything, so they are made valid UTF-8 before serving as an
        // id.
        event_id = lossy_utf8(std::string_view(reinterpret_cast<const char*>(code.data()), 4));
    } else {
        return atn_error("unknown event kind");
    }
    auto display_name = read_byte_string(in, kAtnErrorPrefix);
    if (!display_name) return std::move(display_name).error();
    const uint32_t flag = in.u32_be();
    if (!in.ok()) return atn_error("truncated");
    std::optional<Descriptor> descriptor;
    // Only the all-ones flag announces a descriptor; after another value the step ends here.
    if (flag == 0xFFFFFFFFu) {
        in.skip(4);  // descriptor version
        if (!in.ok()) return atn_error("truncated");
        auto d = read_descriptor(in, kAtnErrorPrefix);
        if (!d) return std::move(d).error();
        descriptor = std::move(*d);
    }

    ActionStep step;
    step.enabled = enabled;
    step.dialog = dialog;
    if (const PhotoshopEvent* event = photoshop_event_for_id(event_id)) {
        step.id = std::string(event->command_id);
        if (descriptor) {
            // Only parameters listed for the event are converted. If none result, step.params
            // stays unset and the step is later written without a descriptor.
            ParamMap params = params_from_descriptor(event->params, descriptor->items);
            if (!params.empty()) step.params = std::move(params);
        }
    } else {
        step.id = "photoshop." + event_id;
        // Covers everything read since start, including the flags, name and descriptor, so the
        // step can be written back byte for byte.
        const auto raw = in.bytes_at(start, in.position() - start);
        step.foreign = ForeignStep{std::move(*display_name), std::vector<uint8_t>(raw.begin(), raw.end())};
    }
    return step;
}

void write_param(DescriptorWriter& w, const EventParam& row, float value) {
    switch (row.kind) {
        case EventParamKind::UnitFloat: w.write_unit_float(row.descriptor_key, row.unit, double(value)); break;
        case EventParamKind::Long: w.write_long(row.descriptor_key, round_to_i32(double(value))); break;
        case EventParamKind::Double: w.write_double(row.descriptor_key, double(value)); break;
        case EventParamKind::Bool: w.write_bool(row.descriptor_key, value >= 0.5f); break;
        case EventParamKind::Enum: {
            const double r = std::round(double(value));
            // Zero, negative values and NaN take the first entry, and values past the end take the
            // last: with three entries, 5.2 rounds to 5 and gives index 2. For an empty table the
            // index is meaningless, and the next line writes an empty string without using it.
            size_t index = !(r > 0.0) ? 0 : r >= double(row.values.size()) ? row.values.size() - 1 : size_t(r);
            w.write_enum(row.descriptor_key, row.enum_type, row.values.empty() ? "" : row.values[index]);
            break;
        }
    }
}

// Writes one step of a known event; false when the step has no event.
bool write_step(DescriptorWriter& w, const ActionStep& step) {
    if (step.foreign) {
        w.put_bytes(step.foreign->raw);
        return true;
    }
    const PhotoshopEvent* event = photoshop_event_for_command(step.id);
    // Returns before a single byte is written, so a skipped step leaves no trace in the output.
    if (!event) return false;
    w.put_u8(0);
    w.put_u8(step.enabled ? 1 : 0);
    w.put_u8(step.dialog ? 1 : 0);
    w.put_u8(step.dialog ? 2 : 0);
    // An id of exactly four characters is stored as a bare code, any other as text after its
    // length. read_step accepts both forms.
    if (event->event_id.size() == 4) {
        w.put_type("long");
        w.put_type(event->event_id);
    } else {
        w.put_type("TEXT");
        w.put_u32(uint32_t(event->event_id.size()));
        w.put_bytes(std::span(reinterpret_cast<const uint8_t*>(event->event_id.data()), event->event_id.size()));
    }
    w.put_u32(uint32_t(event->display_name.size()));
    w.put_bytes(std::span(reinterpret_cast<const uint8_t*>(event->display_name.data()), event->display_name.size()));
    if (step.params && !event->params.empty()) {
        w.put_u32(0xFFFFFFFFu);
        w.put_u32(16);
        w.begin_descriptor("null");
        // Items follow the order of the event's table, not that of the step's map. Parameters
        // without a row in the table are not written.
        for (const EventParam& row : event->params) {
            const auto it = step.params->find(std::string(row.param_key));
            if (it != step.params->end()) write_param(w, row, it->second);
        }
        w.end_descriptor();
    } else {
        w.put_u32(0);
    }
    return true;
}

}  // namespace

Result<ActionSet> read_action_set_file(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return atn_error("truncated");
    ByteReader in(bytes);
    if (in.u32_be() != 16) return atn_error("only version 16 (Photoshop CS3 and later) is read");
    ActionSet set;
    auto name = read_unicode_string(in, kAtnErrorPrefix);
    if (!name) return std::move(name).error();
    set.name = std::move(*name);
    in.skip(1);
    // The count from the file is capped, which bounds the loop however large the number is. A
    // count that could not be read is caught by the check after it.
    const uint32_t actions = std::min(in.u32_be(), kMaxAtnActions);
    if (!in.ok()) return atn_error("truncated");
    for (uint32_t a = 0; a < actions; ++a) {
        if (!in.fits(in.position(), 4)) return atn_error("truncated");
        in.skip(4);  // function key, shift, command
        in.skip(2);  // colour index
        if (!in.ok()) return atn_error("truncated");
        Action action;
        auto action_name = read_unicode_string(in, kAtnErrorPrefix);
        if (!action_name) return std::move(action_name).error();
        action.name = std::move(*action_name);
        in.skip(1);
        const uint32_t steps = std::min(in.u32_be(), kMaxAtnSteps);
        if (!in.ok()) return atn_error("truncated");
        for (uint32_t s = 0; s < steps; ++s) {
            auto step = read_step(in);
            if (!step) return std::move(step).error();
            action.steps.push_back(std::move(*step));
        }
        set.actions.push_back(std::move(action));
    }
    return set;
}

EncodedActionSet encode_action_set(const ActionSet& set) {
    DescriptorWriter w;
    EncodedActionSet out;
    w.put_u32(16);
    w.write_unicode_string(set.name);
    w.put_u8(1);
    w.put_u32(uint32_t(set.actions.size()));
    for (const Action& action : set.actions) {
        w.put_u32(0);  // function key 0, shift 0, command 0
        w.put_u8(0);
        w.put_u8(0);
        w.write_unicode_string(action.name);
        w.put_u8(0);
        // The number of steps is known only after they have been tried, so a zero is put here and
        // patched after the loop. Of five steps with one unknown, 4 is patched in and left_out
        // grows by 1.
        const size_t count_at = w.position();
        w.put_u32(0);
        uint32_t written = 0;
        for (const ActionStep& step : action.steps) {
            if (write_step(w, step)) {
                ++written;
            } else {
                ++out.left_out;
            }
        }
        w.patch_u32(count_at, written);
    }
    out.bytes = w.take_bytes();
    return out;
}

}  // namespace orvane
