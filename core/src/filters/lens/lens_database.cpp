/*
 * Inflates the gzip member, parses its JSON and copies the known parts into plain structs. Below
 * the top level the readers are lenient: a missing or wrongly typed field becomes an empty text, 0
 * or the field's lower bound, while a calibration entry with an unknown name or too few numbers is
 * dropped. lens_database keeps one shared copy for the life of the program; the load functions
 * build a fresh one on each call.
 */
#include "filters/lens/lens_database.h"

#include <algorithm>
#include <string_view>

#include "base/inflate.h"
#include "base/json/json_tree.h"
#include "filters/lens/lens_data_member.h"

namespace orvane {

namespace {

// Far above the stored text (about 2 MB inflated): a damaged member cannot make the
// loader hold an unbounded buffer.
constexpr size_t kMaxLensDataBytes = size_t(64) << 20;

std::string text_or_empty(const JsonValue* v) {
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string();
}

float number_or(const JsonValue* v, float fallback) {
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f32() : fallback;
}

// Raised to `floor` when smaller (NaN included); `floor` when missing or not a number.
float floored_number(const JsonValue* v, float floor) {
    const float n = number_or(v, floor);
    return n >= floor ? n : floor;
}

std::vector<std::string> texts_of(const JsonValue* v) {
    std::vector<std::string> out;
    if (!v || v->kind() != JsonValue::Kind::Array) return out;
    // An element that is not text becomes an empty string and still takes its place, so the list
    // keeps its length.
    for (const JsonValue& e : v->as_array()) out.push_back(text_or_empty(&e));
    return out;
}

// The pointer reaches into the given value and lasts only as long as that value does.
const JsonValue::Array* array_of(const JsonValue* v) {
    return v && v->kind() == JsonValue::Kind::Array ? &v->as_array() : nullptr;
}

// A calibration entry "name, numbers…": the name and every further element as a float.
bool named_entry(const JsonValue& entry, std::string& name, std::vector<float>& numbers) {
    if (entry.kind() != JsonValue::Kind::Array) return false;
    const auto& a = entry.as_array();
    if (a.empty() || a[0].kind() != JsonValue::Kind::String) return false;
    name = a[0].as_string();
    numbers.clear();
    // A non-number becomes 0 instead of being left out; otherwise later numbers would shift into
    // the wrong coefficients.
    for (size_t i = 1; i < a.size(); ++i) numbers.push_back(number_or(&a[i], 0.f));
    return true;
}

std::vector<DistortionModel> distortion_of(const JsonValue* v) {
    std::vector<DistortionModel> out;
    const auto* entries = array_of(v);
    if (!entries) return out;
    std::string name;
    std::vector<float> n;
    for (const JsonValue& e : *entries) {
        if (!named_entry(e, name, n)) continue;
        DistortionModel d;
        // The first number is the focal length, the rest are coefficients and extras are ignored:
        // ptlens, 50, 0.01, −0.02, 0.03 gives focal length 50 and c = 0.01, −0.02, 0.03.
        if (name == "ptlens" && n.size() >= 4) {
            d = {n[0], DistortionKind::Ptlens, {n[1], n[2], n[3]}};
        } else if (name == "poly3" && n.size() >= 2) {
            d = {n[0], DistortionKind::Poly3, {n[1], 0.f, 0.f}};
        } else if (name == "poly5" && n.size() >= 3) {
            d = {n[0], DistortionKind::Poly5, {n[1], n[2], 0.f}};
        } else {
            continue;
        }
        out.push_back(d);
    }
    return out;
}

std::vector<TcaModel> tca_of(const JsonValue* v) {
    std::vector<TcaModel> out;
    const auto* entries = array_of(v);
    if (!entries) return out;
    std::string name;
    std::vector<float> n;
    for (const JsonValue& e : *entries) {
        if (!named_entry(e, name, n)) continue;
        TcaModel t;
        if (name == "poly3" && n.size() >= 7) {
            t = {n[0], true, {n[1], n[2], n[3], n[4], n[5], n[6]}};
        } else if (name == "linear" && n.size() >= 3) {
            // The two factors go into the slots of the poly3 constant terms, so the same
            // polynomials serve both kinds.
            t = {n[0], false, {n[1], 0.f, 0.f, n[2], 0.f, 0.f}};
        } else {
            continue;
        }
        out.push_back(t);
    }
    return out;
}

LensCamera camera_of(const JsonValue& v) {
    LensCamera c;
    // A malformed camera is still returned, with default fields, because dropping it would shift
    // the place of every later camera.
    if (v.kind() != JsonValue::Kind::Array) return c;
    const auto& a = v.as_array();
    const auto item = [&](size_t i) { return i < a.size() ? &a[i] : nullptr; };
    c.maker = text_or_empty(item(0));
    c.model = text_or_empty(item(1));
    c.mount = text_or_empty(item(2));
    c.crop = floored_number(item(3), 0.1f);
    return c;
}

LensProfile lens_of(const JsonValue& v) {
    LensProfile l;
    if (v.kind() != JsonValue::Kind::Object) return l;
    l.maker = text_or_empty(v.find("maker"));
    l.model = text_or_empty(v.find("model"));
    l.mounts = texts_of(v.find("mounts"));
    // The calibration code divides by this crop, so it must not reach zero.
    l.crop = floored_number(v.find("crop"), 0.1f);
    l.aspect = floored_number(v.find("aspect"), 1.f);
    l.distortion = distortion_of(v.find("dist"));
    l.tca = tca_of(v.find("tca"));
    if (const auto* vig = array_of(v.find("vig")))
        for (const JsonValue& e : *vig)
            if (auto entry = vignetting_entry_from_json(e)) l.vignetting.push_back(*entry);
    return l;
}

}  // namespace

std::optional<VignettingCalibration> vignetting_entry_from_json(const JsonValue& value) {
    if (value.kind() != JsonValue::Kind::Array || value.as_array().size() < 6) return std::nullopt;
    const auto& a = value.as_array();
    // The elements are, in order, focal length, aperture, distance, k1, k2 and k3; a seventh or
    // later one is ignored.
    return VignettingCalibration{number_or(&a[0], 0.f), number_or(&a[1], 0.f), number_or(&a[2], 0.f),
                                 number_or(&a[3], 0.f), number_or(&a[4], 0.f), number_or(&a[5], 0.f)};
}

std::optional<LensDatabase> load_lens_database_from(std::span<const uint8_t> member) {
    std::optional<JsonValue> root;
    {
        // The inflated text lives only inside this block, so it is released before the database is
        // built.
        const auto text = inflate_capped(member, kMaxLensDataBytes, kInflateGzip);
        if (!text) return std::nullopt;
        // Objects come out as maps ordered by key (the compatibility pairs by mount name).
        root = json_tree_of_text(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    }
    if (root->kind() != JsonValue::Kind::Object) return std::nullopt;
    const JsonValue* compat = root->find("compat");
    const JsonValue* cameras = root->find("cameras");
    const JsonValue* lenses = root->find("lenses");
    // All three parts must be present with the right type; one wrong part rejects the whole
    // database, unlike a bad entry inside a part.
    if (!compat || compat->kind() != JsonValue::Kind::Object || !array_of(cameras) || !array_of(lenses))
        return std::nullopt;
    LensDatabase db;
    // A mount whose value is not an array stays in the list with no compatible mounts.
    for (const auto& [mount, list] : compat->as_object()) db.compat.push_back({mount, texts_of(&list)});
    for (const JsonValue& c : cameras->as_array()) db.cameras.push_back(camera_of(c));
    for (const JsonValue& l : lenses->as_array()) db.lenses.push_back(lens_of(l));
    return db;
}

std::optional<LensDatabase> load_lens_database() { return load_lens_database_from(embedded_lens_data_member()); }

LensDatabase lens_database_or_empty(std::span<const uint8_t> member) {
    return load_lens_database_from(member).value_or(LensDatabase{});
}

const LensDatabase& lens_database() {
    // A function-local static: built once, the other threads wait for it.
    static const LensDatabase db = lens_database_or_empty(embedded_lens_data_member());
    // The reference stays valid until the program's statics are destroyed. An empty database from
    // a failed load is kept as well; loading is not tried again.
    return db;
}

}  // namespace orvane
