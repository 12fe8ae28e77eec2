#pragma once
// Windowless snapshot runs of the program for the tests: the run with its state snapshot
// read back (its readers are in snapshot_state.h), and ImageMagick's count of differing pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "support/snapshot_state.h"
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

// A window point as the pointer steps take it ("--click", "--hover", "--drag"): "x,y".
inline std::string step_point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The program with `args` and a snapshot into `dir`, no test input and no settings
// folder of its own unless `env` (changes as run_program takes them) gives them.
inline SnapshotShot snapshot_run_in(const std::filesystem::path& dir, std::vector<std::string> args,
                                    const std::vector<std::string>& env = {}) {
    args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
    SnapshotShot r;
    r.picture = dir / "s.png";
    std::vector<std::string> changes = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
    changes.insert(changes.end(), env.begin(), env.end());
    r.run = run_program(changes, args);
    if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
    return r;
}

// The same with ORVANE_SAVE_PATH, the file a save asks for, set to `save_path` (the
// question left unanswered when it is empty).
inline SnapshotShot snapshot_saving_to(const std::filesystem::path& dir, const std::string& save_path,
                                       std::vector<std::string> args) {
    return snapshot_run_in(dir, std::move(args),
                           {save_path.empty() ? std::string("-u ORVANE_SAVE_PATH") : "ORVANE_SAVE_PATH=" + save_path});
}

// The end of a case-table snapshot test: the run ended with 0 and printed an object whose
// keys read as `keys` gives them (snapshot key → compact JSON), each compared.
inline void expect_snapshot_keys(const SnapshotShot& shot, const std::map<std::string, std::string>& keys) {
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    ASSERT_EQ(shot.state.kind(), JsonValue::Kind::Object) << shot.run.out;
    for (const auto& [key, expected] : keys) EXPECT_EQ(key_text(shot.state, key), expected) << key << "\n" << shot.run.out;
}

// A snapshot run into a scratch folder of its own.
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

// A snapshot run of `pages` (pictures opened in that order) in English at `size`
// ("1280x800") with the steps ("--click", "10,20", …) after them; a run that does not end
// with 0 fails the test.
inline SnapshotShot snapshot_of_pages(const std::vector<std::string>& pages, const std::string& size,
                                      const std::vector<std::string>& steps) {
    std::vector<std::string> args = pages;
    args.insert(args.end(), {"--lang", "en", "--size", size});
    args.insert(args.end(), steps.begin(), steps.end());
    SnapshotShot shot = snapshot_run(args);
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    return shot;
}

// The same over one picture.
inline SnapshotShot snapshot_with_steps(const std::filesystem::path& picture, const std::string& size,
                                        const std::vector<std::string>& steps) {
    return snapshot_of_pages({picture.string()}, size, steps);
}

// `compare -metric AE` of the two pictures: "0" when they are the same pixel for pixel.
inline std::string differing_pixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    ToolOptions merged;
    merged.merge_err = true;  // compare writes the metric to standard error
    const ToolRun compared = run_tool({"compare", "-metric", "AE", a.string(), b.string(), "null:"}, merged);
    return compared.started ? compared.out : std::string("<compare did not run>");
}

}  // namespace orvane::test
