// The note tool's notes kept between runs: in a window under Xvfb (settings are written
// there, never in windowless runs) a note pinned to a file is found in settings.json
// under the file's path, comes back in the next run, and an Alt-click on it removes the
// entry. The test starts itself again under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "NotesWindow.ANoteIsKeptByPathAndGoesWithTheLastOne";
constexpr const char* kChildVariable = "ORVANE_NOTES_WINDOW_TEST_DIR";
// A screen point over the 1000 × 600 picture in the window's canvas.
constexpr const char* kAt = "600,380";

std::vector<std::string> notes_in_state(const std::filesystem::path& state) {
    auto tree = parse_json<JsonValue>(test::read_text(state));
    const JsonValue* n = tree && tree->kind() == JsonValue::Kind::Object ? tree->find("notes") : nullptr;
    if (!n || n->kind() != JsonValue::Kind::Array) return {"<missing>"};
    std::vector<std::string> out;
    for (const JsonValue& v : n->as_array()) out.push_back(v.as_string());
    return out;
}

// The settings' `notes` entry for `key`: its texts, or none when the key is absent.
std::optional<std::vector<std::string>> stored_notes(const std::filesystem::path& settings, const std::string& key) {
    auto tree = parse_json<JsonValue>(test::read_text(settings));
    const JsonValue* map = tree && tree->kind() == JsonValue::Kind::Object ? tree->find("notes") : nullptr;
    const JsonValue* list = map && map->kind() == JsonValue::Kind::Object ? map->find(key) : nullptr;
    if (!list || list->kind() != JsonValue::Kind::Array) return std::nullopt;
    std::vector<std::string> out;
    for (const JsonValue& note : list->as_array())
        if (const JsonValue* t = note.kind() == JsonValue::Kind::Object ? note.find("text") : nullptr) out.push_back(t->as_string());
    return out;
}

test::ProgramRun window_run(const std::filesystem::path& dir, const std::filesystem::path& page, const std::string& name,
                            const std::string& steps) {
    return test::windowed_run_to_end(
        {.dir = dir,
         .script = "wait 4000\nthen-tool note\nwait 300\n" + steps + "state " + (dir / (name + ".json")).string() + "\nquit\n",
         .args = {page.string(), "--lang", "en"},
         .script_name = name + ".txt"});
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "1000x600", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);
    const std::string key = page.string();

    const auto pinned = window_run(dir, page, "pin",
                                   std::string("click ") + kAt + "\nwait 500\ntype kept\nwait 300\nkey Enter\nwait 500\n");
    ASSERT_EQ(pinned.exit_code, 0) << pinned.err;
    EXPECT_EQ(notes_in_state(dir / "pin.json"), std::vector<std::string>{"kept"});
    EXPECT_EQ(stored_notes(dir / "settings.json", key), std::vector<std::string>{"kept"});

    // The next run reads it back when the tool shows the notes; an Alt-click removes it,
    // and with the last note the file's entry goes.
    const auto back = window_run(dir, page, "back", "wait 300\n");
    ASSERT_EQ(back.exit_code, 0) << back.err;
    EXPECT_EQ(notes_in_state(dir / "back.json"), std::vector<std::string>{"kept"});
    const auto removed = window_run(dir, page, "removed", std::string("click ") + kAt + ",a\nwait 500\n");
    ASSERT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_EQ(notes_in_state(dir / "removed.json"), std::vector<std::string>{});
    EXPECT_EQ(stored_notes(dir / "settings.json", key), std::nullopt);
}

TEST(NotesWindow, ANoteIsKeptByPathAndGoesWithTheLastOne) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "notes-window");
}

}  // namespace
}  // namespace orvane
