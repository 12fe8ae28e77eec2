#pragma once
// Windowless snapshot runs of the program for the tests: the run, its state snapshot
// read back, list keys and noted controls of it, and ImageMagick's count of differing pixels.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "support/test_support.h"

namespace orvane::test {

struct SnapshotShot {
    ProgramRun run;
    JsonValue state;
    std::filesystem::path picture;  // the snapshot's picture
};

// Scripted steps written as words, appended to `args`: "key:NAME", "type:TEXT" and
// "click:X,Y" are those steps; any other word is a command id run as "--then-action".
inline void append_steps(std::vector<std::string>& args, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word.starts_with("key:")) args.insert(args.end(), {"--key", word.substr(4)});
        else if (word.starts_with("type:")) args.insert(args.end(), {"--type", word.substr(5)});
        else if (word.starts_with("click:")) args.insert(args.end(), {"--click", word.substr(6)});
        else args.insert(args.end(), {"--then-action", word});
    }
}

// The program with `args` and a snapshot into `dir`, no test input and no settings
// folder of its own.
inline SnapshotShot snapshot_run_in(const std::filesystem::path& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
    SnapshotShot r;
    r.picture = dir / "s.png";
    r.run = run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
    return r;
}

// The same into a scratch folder of its own.
inline SnapshotShot snapshot_run(std::vector<std::string> args) {
    return snapshot_run_in(scratch_folder("snapshot-shot"), std::move(args));
}

// A snapshot run of `in` in English with each id as a "--then-action" step, exporting to
// `out` when one is given; a run that does not end with 0 fails the test.
inline SnapshotShot snapshot_after_actions(const std::filesystem::path& in, const std::vector<std::string>& ids,
                                           const std::filesystem::path& out = {}) {
    std::vector<std::string> args = {in.string(), "--lang", "en"};
    for (const std::string& id : ids) args.insert(args.end(), {"--then-action", id});
    if (!out.empty()) args.insert(args.end(), {"--export", out.string()});
    SnapshotShot shot = snapshot_run(args);
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    return shot;
}

// A snapshot run of `picture` in English at `size` ("1280x800") with the steps ("--click",
// "10,20", …) after it; a run that does not end with 0 fails the test.
inline SnapshotShot snapshot_with_steps(const std::filesystem::path& picture, const std::string& size,
                                        const std::vector<std::string>& steps) {
    std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", size};
    args.insert(args.end(), steps.begin(), steps.end());
    SnapshotShot shot = snapshot_run(args);
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    return shot;
}

// A key of the state as compact JSON text; "<missing>" when the state has no such key.
inline std::string key_text(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

// The strings of a list key; {"<missing>"} when the key is absent or no list.
inline std::vector<std::string> strings_at(const JsonValue& state, std::string_view key) {
    std::vector<std::string> out;
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array) return {"<missing>"};
    for (const JsonValue& e : v->as_array()) out.push_back(e.kind() == JsonValue::Kind::String ? e.as_string() : "?");
    return out;
}

// The snapshot's "pointer" (whole document pixels); {-99999, -99999} without one.
inline std::array<int, 2> pointer_at(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("pointer") : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Array || v->as_array().size() != 2) return {-99999, -99999};
    return {int(v->as_array()[0].as_number().as_f64()), int(v->as_array()[1].as_number().as_f64())};
}

// The centre of a control the last frame noted (the snapshot's "type_controls"), in
// window pixels; none when it was not drawn.
inline std::optional<std::array<int, 2>> control_centre(const JsonValue& state, std::string_view name) {
    const JsonValue* o = state.kind() == JsonValue::Kind::Object ? state.find("type_controls") : nullptr;
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    if (!r || r->kind() != JsonValue::Kind::Array || r->as_array().size() != 4) return std::nullopt;
    const auto at = [&](size_t i) { return r->as_array()[i].as_number().as_f64(); };
    return std::array<int, 2>{int((at(0) + at(2)) / 2), int((at(1) + at(3)) / 2)};
}

// That centre as a click step's point ("x,y", then `modifiers` such as ",c"); "<missing>"
// when the control was not drawn, which no step accepts.
inline std::string control_point(const JsonValue& state, std::string_view name, std::string_view modifiers = "") {
    const std::optional<std::array<int, 2>> p = control_centre(state, name);
    if (!p) return "<missing>";
    return std::to_string((*p)[0]) + "," + std::to_string((*p)[1]) + std::string(modifiers);
}

// `compare -metric AE` of the two pictures: "0" when they are the same pixel for pixel.
inline std::string differing_pixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    ToolOptions merged;
    merged.merge_err = true;  // compare writes the metric to standard error
    const ToolRun compared = run_tool({"compare", "-metric", "AE", a.string(), b.string(), "null:"}, merged);
    return compared.started ? compared.out : std::string("<compare did not run>");
}

}  // namespace orvane::test
