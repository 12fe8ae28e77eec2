#pragma once
// Windowless runs that open a dialog and answer it: steps written as "key:Enter",
// "type:text", "click:x,y", "dclick:x,y", "hover:x,y", "arg:text" (a plain argument) or a command id (a "--then-action"
// step), the state snapshot read back and the picture beside it, and the compact JSON
// of a snapshot key.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "support/test_support.h"

namespace orvane::test {

struct DialogRun {
    ProgramRun run;
    JsonValue state;
    std::filesystem::path picture;

    // The key's value as compact JSON; "<missing>" without it.
    std::string key(const char* name) const {
        const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(name) : nullptr;
        return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
    }
    // One value of the snapshot's "dialog_values" as compact JSON.
    std::string value(const char* name) const {
        const JsonValue* values = state.kind() == JsonValue::Kind::Object ? state.find("dialog_values") : nullptr;
        const JsonValue* v = values && values->kind() == JsonValue::Kind::Object ? values->find(name) : nullptr;
        return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
    }
};

// `in` opened (none when empty) in English at `size`, the steps, then the snapshot into
// `dir`/s.png. `env` adds to the environment (no test input, no settings folder).
inline DialogRun dialog_run(const std::filesystem::path& dir, const std::filesystem::path& in,
                            const std::vector<std::string>& steps, std::vector<std::string> env = {},
                            const std::string& size = "1000x700") {
    std::vector<std::string> args;
    if (!in.empty()) args.push_back(in.string());
    args.insert(args.end(), {"--lang", "en", "--size", size});
    struct Prefix {
        const char* prefix;
        const char* flag;  // empty: the text itself is the argument
    };
    constexpr Prefix kPrefixes[] = {{"key:", "--key"},          {"type:", "--type"}, {"click:", "--click"},
                                    {"dclick:", "--double-click"}, {"hover:", "--hover"}, {"arg:", ""}};
    for (const std::string& s : steps) {
        bool known = false;
        for (const Prefix& p : kPrefixes) {
            if (!s.starts_with(p.prefix)) continue;
            if (*p.flag) args.push_back(p.flag);
            args.push_back(s.substr(std::string_view(p.prefix).size()));
            known = true;
            break;
        }
        if (!known) args.insert(args.end(), {"--then-action", s});
    }
    DialogRun r;
    r.picture = dir / "s.png";
    args.insert(args.end(), {"--snapshot", r.picture.string()});
    env.insert(env.end(), {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"});
    r.run = run_program(env, args);
    if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
    return r;
}

// The probe's field outlines (support/dialog_frame_probe.h) joined into whole fields:
// a rounded outline is found as the straight runs of its top and bottom edges (the
// bottom one may be cut short by a selected text), so a field spans the longer run and
// its 3-px corners on either side; each as left, right, top, bottom, top down.
inline std::vector<std::vector<double>> whole_fields(std::vector<std::vector<double>> pieces) {
    constexpr double kCorner = 3.0;
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a[2] < b[2]; });
    std::vector<std::vector<double>> fields;
    std::vector<bool> used(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (used[i]) continue;
        std::vector<double> f = pieces[i];
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (!used[j] && pieces[j][1] == f[1] && pieces[j][2] - f[3] < 40.0) {
                f[0] = std::min(f[0], pieces[j][0]);
                f[3] = pieces[j][3];
                used[j] = true;
                break;
            }
        f[0] -= kCorner;
        f[1] += kCorner;
        fields.push_back(f);
    }
    return fields;
}

// "x,y" of a point.
inline std::string at(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

}  // namespace orvane::test
