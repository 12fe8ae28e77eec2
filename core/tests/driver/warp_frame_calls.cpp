/*
 * Runs liquify, perspective crop, layer command checks and frame calls from script steps. The
 * helpers read loosely typed JSON with defaults, and each call passes the result to a core
 * function and reports what came back. Liquify is the one with stages: it begins, may set a freeze
 * mask, applies its brush steps in order and then commits, cancels or stays open in the session.
 * The other calls finish their work in one go.
 */
#include "driver/warp_frame_calls.h"

#include <string>
#include <vector>

#include "commands/frames.h"
#include "image/layer_command_availability.h"
#include "image/perspective_crop.h"
#include "model/document_open.h"
#include "paint/liquify.h"

namespace orvane::driver {
namespace {

using Object = JsonValue::Object;

double number_or(const JsonValue& v, double fallback) {
    return v.kind() == JsonValue::Kind::Number ? v.as_number().as_f64() : fallback;
}

double num(const JsonValue& step, std::string_view key, double fallback = 0.0) {
    const JsonValue* v = step.find(key);
    return v ? number_or(*v, fallback) : fallback;
}

std::string text(const JsonValue& step, std::string_view key) {
    const JsonValue* v = step.find(key);
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string();
}

// The pointer leads into the step itself, so it is valid only while the step lives. Null stands
// for both a missing key and a value that is not a list.
const std::vector<JsonValue>* array_at(const JsonValue& step, std::string_view key) {
    const JsonValue* v = step.find(key);
    return v && v->kind() == JsonValue::Kind::Array ? &v->as_array() : nullptr;
}

JsonValue int_array(std::initializer_list<int64_t> values) {
    std::vector<JsonValue> v;
    for (int64_t x : values) v.push_back(JsonValue::number(JsonNumber::from_i64(x)));
    return JsonValue::array(std::move(v));
}

}  // namespace

Status liquify_call(EditSession& session, const JsonValue& step, Object& output) {
    ORVANE_TRY(Liquify::begin(session));
    // The mask is set before any brush step so that it applies to all of them. A "freeze" that is
    // present but not a number still sets one, with the value 0.
    if (step.find("freeze")) ORVANE_TRY(Liquify::set_freeze_mask(session, uint8_t(num(step, "freeze"))));
    std::vector<JsonValue> boxes;
    if (const auto* steps = array_at(step, "steps")) {
        for (const JsonValue& s : *steps) {
            if (s.kind() != JsonValue::Kind::Array) return CoreError::message("a liquify step is a list of numbers");
            const std::vector<JsonValue>& a = s.as_array();
            // A brush step may be shorter than seven numbers: what is missing, or not a number,
            // takes its default, 0 for the first five and 1 for the last two. So [1, 10, 20] is
            // applied as 1, 10, 20, 0, 0, 1, 1.
            auto at = [&](size_t i, double fallback) { return i < a.size() ? number_or(a[i], fallback) : fallback; };
            Result<Rect> box = Liquify::apply_brush(session, uint8_t(at(0, 0)), float(at(1, 0)), float(at(2, 0)),
                                                    float(at(3, 0)), float(at(4, 0)), float(at(5, 1)),
                                                    float(at(6, 1)));
            ORVANE_TRY(box);
            // One box for each brush step, in script order, so a test can match them by place.
            boxes.push_back(int_array({box->x, box->y, box->width, box->height}));
        }
    }
    output.emplace_back("boxes", JsonValue::array(std::move(boxes)));
    const std::string commit = text(step, "commit");
    // "open" returns without ending the liquify, so a later step finds it still running, and
    // reports how many bytes of the freeze mask are above zero. Without a mask the count is 0.
    if (commit == "open") {
        int64_t frozen = 0;
        if (const auto bytes = Liquify::freeze_mask_bytes(session))
            for (uint8_t b : bytes->bytes) frozen += b > 0;
        output.emplace_back("frozen", JsonValue::number(JsonNumber::from_i64(frozen)));
        return {};
    }
    // Only "cancel" passes false; a missing "commit" or any other word passes true.
    return Liquify::commit(session, commit != "cancel");
}

Status perspective_crop_call(EditSession& session, const JsonValue& step, Object& output) {
    const auto* corners = array_at(step, "quad");
    if (!corners || corners->size() != 4) return CoreError::message("quad needs four corners");
    QuadPoints quad{};
    for (size_t k = 0; k < 4; ++k) {
        const JsonValue& c = (*corners)[k];
        // Extra entries in a corner are ignored, so [3, 4, 9] is read as (3, 4), and an entry that
        // is not a number becomes 0. The corners keep the order of the script.
        if (c.kind() != JsonValue::Kind::Array || c.as_array().size() < 2)
            return CoreError::message("a corner is [x, y]");
        quad[k] = MeshPoint{float(number_or(c.as_array()[0], 0)), float(number_or(c.as_array()[1], 0))};
    }
    ORVANE_TRY(perspective_crop(session, quad));
    // The size is worked out from the quad, not read from the document, and only after the crop
    // has succeeded, so a failed crop reports none.
    const PerspectiveCropSize size = perspective_crop_size(quad);
    output.emplace_back("size", int_array({size.width, size.height}));
    return {};
}

Status layer_command_enabled_call(EditSession& session, const JsonValue& step, Object& output) {
    std::vector<JsonValue> verdicts;
    if (const auto* ids = array_at(step, "ids"))
        for (const JsonValue& id : *ids) {
            // An id that is not text is asked about as an empty name instead of being skipped,
            // which keeps each verdict at the same place as its id.
            const std::string name = id.kind() == JsonValue::Kind::String ? id.as_string() : std::string();
            verdicts.push_back(JsonValue::number(JsonNumber::from_i64(int64_t(layer_command_enabled(session, name)))));
        }
    output.emplace_back("verdicts", JsonValue::array(std::move(verdicts)));
    return {};
}

Status create_frame_call(EditSession& session, const JsonValue& step, Object& output) {
    const Rect r{int32_t(num(step, "x")), int32_t(num(step, "y")), int32_t(num(step, "w")), int32_t(num(step, "h"))};
    const JsonValue* ell = step.find("elliptical");
    // True for a boolean true or a number from 0.5 upwards. A boolean false gives the fallback 0
    // in the second test and so stays false.
    const bool elliptical = ell && ((ell->kind() == JsonValue::Kind::Bool && ell->as_bool()) || number_or(*ell, 0) >= 0.5);
    Result<LayerId> id = create_frame_layer(session, r, elliptical);
    ORVANE_TRY(id);
    // Creation returns only an id, so the name is looked up in the document, which by now holds
    // the new layer.
    output.emplace_back("name", JsonValue::string(session.document.find_layer(id.value())->props.name));
    return {};
}

Status place_into_frame_call(EditSession& session, const JsonValue& step, Object& output) {
    const std::string path = text(step, "path");
    // The file is opened before the session is touched, so one that cannot be opened changes
    // nothing. A missing "path" goes on as empty text, and the opener decides what comes of it.
    Result<Document> placed = open_document_by_extension(path);
    ORVANE_TRY(placed);
    // The opened document is moved in and must not be used here afterwards; the path goes along
    // with it.
    Result<LayerId> id = place_into_frame(session, path, std::move(placed).value());
    ORVANE_TRY(id);
    return {};
}

}  // namespace orvane::driver
