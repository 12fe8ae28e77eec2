// Layer names with any bytes, from PSD, PSB and package files, at the top level and
// nested in a group: a name starting with a NUL byte or holding "##" draws safely in
// windowless and windowed runs (the toolkit's IDs come from layer ids, never from names),
// and the document keeps every byte of every name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "peer_required.h"
#include "psd_test_files.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test::Bytes;

const std::string kTop("\0top", 4);
const std::string kGroup("\0group##1", 9);
const std::string kInner("\0", 1);
const std::string kBottom("##", 2);

// The tree in pre-order from the bottom: the bottom layer, the group and its one layer,
// the top layer.
const Names kTree{kBottom, kGroup, kInner, kTop};
// The pixel layers Select All Layers selects, from the bottom.
const Names kSelected{kBottom, kInner, kTop};

// A PSD or PSB of those layers: records bottom first, the group opened by its folder
// record and closed by its divider.
fs::path layered_psd(const fs::path& dir, bool psb) {
    test::TestPsd f;
    f.psb = psb;
    const auto pixel_layer = [](const std::string& name) {
        test::TestRecord r;
        r.bottom = 2;
        r.right = 2;
        r.name = name;
        for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)})
            r.channels.push_back({id, test::raw_channel(Bytes(4, 180))});
        return r;
    };
    const auto section = [](const std::string& name, uint32_t type) {
        test::TestRecord r;
        r.name = name;
        r.blocks = test::section_block(type);
        for (int16_t id : {int16_t(-1), int16_t(0), int16_t(1), int16_t(2)}) r.channels.push_back({id, Bytes{0, 0}});
        return r;
    };
    f.layers = std::vector<test::TestRecord>{pixel_layer(kBottom), section("</Layer group>", 3), pixel_layer(kInner),
                                             section(kGroup, 1), pixel_layer(kTop)};
    const fs::path path = dir / (psb ? "names.psb" : "names.psd");
    const Bytes bytes = test::psd_bytes(f);
    test::write_text(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

fs::path layered_package(const fs::path& dir) {
    Document doc;
    doc.width = 2;
    doc.height = 2;
    Layer bottom = doc.new_raster_layer(kBottom);
    Layer group = doc.new_group_layer(kGroup);
    group.children()->push_back(doc.new_raster_layer(kInner));
    Layer top = doc.new_raster_layer(kTop);
    doc.layers = {std::move(bottom), std::move(group), std::move(top)};
    const fs::path path = dir / "names.orvane";
    EXPECT_TRUE(save_native_document(doc, path).ok());
    return path;
}

struct Opened {
    std::string format;
    fs::path file;
};

std::vector<Opened> layered_files(const fs::path& dir) {
    return {{"PSD", layered_psd(dir, false)}, {"PSB", layered_psd(dir, true)}, {"package", layered_package(dir)}};
}

TEST(LayerNamesSnapshot, NamesWithNulAndHashesDrawAndKeepTheirBytesWindowless) {
    const fs::path dir = test::scratch_folder("layer-names");
    for (const Opened& o : layered_files(dir)) {
        SCOPED_TRACE(o.format);
        // Frames drawn with every layer selected, the document saved as a package; then
        // with the Duplicate Layer dialog open.
        const fs::path saved = dir / (o.format + "-saved.orvane");
        const test::ProgramRun run = test::run_program(
            {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_SAVE_PATH=" + saved.string()},
            {o.file.string(), "--lang", "en", "--then-action", "select.all_layers", "--then-action", "file.save_as",
             "--snapshot", (dir / "s.png").string()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        Result<JsonValue> state = parse_json<JsonValue>(run.out);
        ASSERT_TRUE(state) << run.out;
        EXPECT_EQ(test::strings_at(*state, "alerts"), Names{}) << run.out;
        EXPECT_EQ(test::strings_at(*state, "selected_layers"), kSelected);
        const JsonValue* active = state->find("active");
        ASSERT_TRUE(active && active->kind() == JsonValue::Kind::String);
        EXPECT_EQ(active->as_string(), kTop);
        Result<Document> reopened = open_native_document(saved);
        ASSERT_TRUE(reopened) << reopened.error().fmt();
        Names tree;
        for (const LayerAtDepth& entry : reopened->collect_layers()) tree.push_back(entry.layer->props.name);
        EXPECT_EQ(tree, kTree);
        const test::SnapshotShot dialog =
            test::snapshot_run({o.file.string(), "--lang", "en", "--then-action", "layer.duplicate"});
        ASSERT_EQ(dialog.run.exit_code, 0) << dialog.run.err;
        EXPECT_FALSE(dialog.state.find("dialog")->kind() == JsonValue::Kind::Null) << dialog.run.out;
    }
}

TEST(LayerNamesSnapshot, NamesWithNulAndHashesDrawInAWindow) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const fs::path dir = test::scratch_folder("layer-names-window");
    for (const Opened& o : layered_files(dir)) {
        SCOPED_TRACE(o.format);
        const fs::path state = dir / (o.format + ".json");
        test::write_text(dir / "s.txt", "wait 800\nstate " + state.string() + "\nquit\n");
        const test::ProgramRun run = test::run_program(
            {"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
            {o.file.string(), "--lang", "en"}, "timeout 60 xvfb-run -a");
        ASSERT_EQ(run.exit_code, 0) << run.err;
        Result<JsonValue> tree = parse_json<JsonValue>(test::read_text(state));
        ASSERT_TRUE(tree) << test::read_text(state);
        const JsonValue* layers = tree->find("layers");
        ASSERT_TRUE(layers && layers->kind() == JsonValue::Kind::Number);
        EXPECT_EQ(layers->as_number().u, 4u);
        EXPECT_EQ(tree->find("active")->as_string(), kTop);
    }
}

}  // namespace
}  // namespace orvane
