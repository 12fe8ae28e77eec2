/*
 * Answers three script calls about lenses and turns the results into JSON. None of them uses the
 * session, so the document and its history stay as they were. Each call checks its own arguments,
 * asks the lens or EXIF code for values and converts them with the small helpers at the top.
 * Cameras and lenses are reported as places in the database's arrays, so a place from one answer
 * can be sent back as "camera" in a later call.
 */
#include "driver/lens_calls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/file_bytes.h"
#include "filters/lens/lens_profiles.h"
#include "filters/lens/lens_settings.h"
#include "io/exif/lens_exif_proposal.h"
#include "io/flat/image_decode_metadata.h"

namespace orvane::driver {
namespace {

using Object = JsonValue::Object;
using Array = JsonValue::Array;

// Numbers that are not finite are written as 0 (the records here hold none).
JsonValue f64(double v) { return JsonValue::number(JsonNumber::from_f64(std::isfinite(v) ? v : 0.0)); }
JsonValue u64(size_t v) { return JsonValue::number(JsonNumber::from_u64(v)); }

JsonValue places(const std::vector<size_t>& list) {
    Array a;
    for (size_t p : list) a.push_back(u64(p));
    return JsonValue::array(std::move(a));
}

template <size_t N>
JsonValue floats(const std::array<float, N>& values) {
    Array a;
    for (float v : values) a.push_back(f64(double(v)));
    return JsonValue::array(std::move(a));
}

// Only numbers get through: a boolean or text entry is dropped without an error, so a script has
// to write a switch as a number. A missing "params", or one that is not an object, gives an empty
// map.
ParamMap params_of(const JsonValue& step) {
    ParamMap params;
    const JsonValue* p = step.find("params");
    if (!p || p->kind() != JsonValue::Kind::Object) return params;
    for (const auto& [k, v] : p->as_object())
        if (v.kind() == JsonValue::Kind::Number) params[k] = v.as_number().as_f32();
    return params;
}

// Null means either a missing key or a value of another type, so callers need one test for both.
const JsonValue* number_arg(const JsonValue& step, std::string_view key) {
    const JsonValue* v = step.find(key);
    return v && v->kind() == JsonValue::Kind::Number ? v : nullptr;
}

}  // namespace

Status lens_params_from_exif_call(EditSession&, const JsonValue& step, Object& output) {
    const JsonValue* path = step.find("path");
    if (!path || path->kind() != JsonValue::Kind::String) return CoreError::message("missing path");
    Result<std::vector<uint8_t>> bytes = read_whole_file(path->as_string());
    ORVANE_TRY(bytes);
    const std::optional<std::vector<uint8_t>> exif = extract_exif_block(bytes.value());
    // A file without an EXIF block is not an error: the object stays empty and the call succeeds.
    // Only a missing path or a failed read ends the call early.
    Object params;
    if (exif)
        for (const auto& [k, v] : lens_params_from_exif(*exif)) params.emplace_back(k, f64(double(v)));
    output.emplace_back("params", JsonValue::object(std::move(params)));
    return {};
}

Status lens_lists_call(EditSession&, const JsonValue& step, Object& output) {
    const LensDatabase& db = lens_database();
    Array makers;
    for (const std::string& m : camera_makers(db)) makers.push_back(JsonValue::string(m));
    output.emplace_back("makers", JsonValue::array(std::move(makers)));
    std::string maker;
    if (const JsonValue* m = step.find("maker"); m && m->kind() == JsonValue::Kind::String) maker = m->as_string();
    // Without a maker the two camera keys are left out altogether, not written as empty lists.
    if (!maker.empty()) {
        const std::vector<size_t> cameras = cameras_of_maker_sorted(db, maker);
        Array names;
        for (size_t c : cameras) names.push_back(JsonValue::string(db.cameras[c].model));
        output.emplace_back("cameras", places(cameras));
        output.emplace_back("camera_names", JsonValue::array(std::move(names)));
    }
    // Kept optional because place 0 is a real camera, so 0 cannot also mean that none was given. A
    // negative number is raised to 0 and a fraction is cut off: -3 gives 0 and 2.9 gives 2.
    std::optional<size_t> camera;
    if (const JsonValue* c = number_arg(step, "camera")) camera = size_t(std::max(0.0, c->as_number().as_f64()));
    const std::vector<size_t> lenses = lenses_for_camera(db, camera, maker);
    Array names;
    for (size_t l : lenses) names.push_back(JsonValue::string(format_maker_model_name(db.lenses[l].maker, db.lenses[l].model)));
    output.emplace_back("lenses", places(lenses));
    output.emplace_back("lens_names", JsonValue::array(std::move(names)));
    return {};
}

Status lens_correction_call(EditSession&, const JsonValue& step, Object& output) {
    const JsonValue* w = number_arg(step, "width");
    const JsonValue* h = number_arg(step, "height");
    if (!w || !h) return CoreError::message("missing width or height");
    // The clamp comes before the cast because converting a double outside the range of uint32_t is
    // undefined. A width of 0 or -5 becomes 1, and 640.7 becomes 640.
    const auto dim = [](const JsonValue* v) { return uint32_t(std::clamp(v->as_number().as_f64(), 1.0, 4294967295.0)); };
    const std::optional<LensCorrection> c = lens_correction_params_from_map(params_of(step), dim(w), dim(h));
    // Both keys are written here too, so a reader finds "record" and "scale" whether or not a
    // correction exists. A scale of 1 leaves sizes unchanged.
    if (!c) {
        static const JsonValue null_value;
        output.emplace_back("record", null_value);
        output.emplace_back("scale", f64(1.0));
        return {};
    }
    Object record;
    record.emplace_back("distortion_on", u64(c->distortion_on));
    record.emplace_back("distortion", floats(c->distortion));
    record.emplace_back("tca_on", u64(c->tca_on));
    record.emplace_back("tca", floats(c->tca));
    record.emplace_back("vignetting_on", u64(c->vignetting_on));
    record.emplace_back("vignetting", floats(c->vignetting));
    record.emplace_back("distortion_radius", f64(double(c->distortion_radius)));
    record.emplace_back("vignetting_radius", f64(double(c->vignetting_radius)));
    output.emplace_back("record", JsonValue::object(std::move(record)));
    output.emplace_back("scale", f64(double(c->scale)));
    return {};
}

}  // namespace orvane::driver
