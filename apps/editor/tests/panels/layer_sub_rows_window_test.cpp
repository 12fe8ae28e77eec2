// The Layers panel's sub-rows under a real mouse: in a window under Xvfb, xdotool drags
// the bottom smart filter above the top one (a move), then again with Alt held (a copy),
// then holds the "Effects" header of the top layer over the bottom row, which is shaded as
// the drop target, and releases it there (the style moves). Rows are found on the screen
// by their #1E1E1E separators. The test starts itself again under xvfb-run; the child
// starts the program and moves the X server's pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "model/smart_object.h"
#include "ops/layer_style/style_effect_list.h"
#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kTest = "LayerSubRowsWindow.FiltersAndEffectsDragUnderARealMouse";
constexpr const char* kChildVariable = "ORVANE_SUB_ROWS_WINDOW_TEST_DIR";
// A column of the dock on the 1440-px screen, right of every row's name.
constexpr int kColumn = 1330;

using test::pause_ms;
using test::xdotool;

// The screen as a picture in the folder.
std::filesystem::path screen_shot(const std::filesystem::path& dir, const std::string& name) {
    const auto shot = dir / (name + ".png");
    EXPECT_TRUE(test::screen_shot(shot));
    return shot;
}

// The colour of one screen pixel as "#RRGGBB".
std::string pixel(const std::filesystem::path& shot, int x, int y) {
    const std::string out =
        test::run_tool({"convert", shot.string(), "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y),
                        "-depth", "8", "txt:-"})
            .out;
    const size_t at = out.find('#', out.find('\n'));
    return at == std::string::npos ? "" : out.substr(at, 7);
}

// The heights, top down, of the #1E1E1E separator lines in the column.
std::vector<int> separators(const std::filesystem::path& shot) {
    const std::string out =
        test::run_tool({"convert", shot.string(), "-crop", "1x900+" + std::to_string(kColumn) + "+0", "-depth", "8",
                        "txt:-"})
            .out;
    std::vector<int> ys;
    for (size_t at = 0; (at = out.find("#1E1E1E", at)) != std::string::npos; at += 7) {
        const size_t line = out.rfind('\n', at) + 1;
        ys.push_back(std::stoi(out.substr(out.find(',', line) + 1)));
    }
    return ys;
}

// The separators under "E" and under "S": the two of three consecutive layer rows whose
// sub-rows make them 120 px apart (a 40-px row under four 20-px sub-rows); -1 when absent.
std::pair<int, int> sub_row_separators(const std::vector<int>& ys) {
    for (size_t i = 0; i + 2 < ys.size(); ++i)
        if (std::abs(ys[i + 1] - ys[i] - 120) <= 1 && std::abs(ys[i + 2] - ys[i + 1] - 120) <= 1) return {ys[i], ys[i + 1]};
    return {-1, -1};
}

// Background, "S" (a smart object with blur, noise and find edges applied in that order)
// and "E" (a drop shadow and two copies) on top, active.
std::filesystem::path write_package(const std::filesystem::path& dir) {
    Document doc;
    doc.name = "rows";
    doc.width = 64;
    doc.height = 48;
    Layer background = doc.new_raster_layer("Background");
    background.tiles()->write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    Document inner;
    inner.width = 64;
    inner.height = 48;
    Layer inside = inner.new_raster_layer("Inside");
    inside.tiles()->write_pixel(3, 3, Rgba{1.f, 0.f, 0.f, 1.f});
    inner.layers.push_back(std::move(inside));
    Layer smart = doc.new_raster_layer("S");
    smart.smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    for (const char* op : {"filter.blur.gaussian", "filter.noise.add", "filter.stylize.find_edges"})
        smart.smart->filters.push_back(SmartFilter{op, {}, true, {}, {}, BlendMode::Normal, 1.f});
    Layer styled = doc.new_raster_layer("E");
    styled.tiles()->write_pixel(10, 10, Rgba{0.f, 0.f, 1.f, 1.f});
    styled.style = LayerStyle{};
    styled.style->drop_shadow = Shadow{};
    styled.style->copies.drop_shadow = {Shadow{}, Shadow{}};
    doc.layers.push_back(std::move(background));
    doc.layers.push_back(std::move(smart));
    doc.layers.push_back(std::move(styled));
    const auto path = dir / "rows.orvane";
    EXPECT_TRUE(save_native_document(doc, path).ok());
    return path;
}

// A press at (x, y), small steps to (x, y1) over several frames, and (unless `hold`) the
// release there.
void drag(int x, int y, int y1, bool hold = false) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    pause_ms(300);
    xdotool({"mousedown", "1"});
    pause_ms(300);
    for (int k = 1; k <= 6; ++k) {
        xdotool({"mousemove", std::to_string(x), std::to_string(y + (y1 - y) * k / 6)});
        pause_ms(120);
    }
    pause_ms(400);
    if (!hold) {
        xdotool({"mouseup", "1"});
        pause_ms(800);
    }
}

const Layer* named(const Document& doc, const std::string& name) {
    for (const Layer& l : doc.layers)
        if (l.props.name == name) return &l;
    return nullptr;
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto package = write_package(dir);
    const auto ready = dir / "ready.json", done = dir / "done.json", copy = dir / "copy.orvane";
    // The Color and Properties groups closed, so the list has room for every row.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-action window.color\nthen-action window.properties\nwait "
                                     "1000\nstate " + ready.string() + "\nwait 30000\nstate " + done.string() +
                                     "\nthen-action file.save_copy\nwait 2000\nquit\n",
                           .args = {package.string(), "--lang", "en"},
                           .env = {"ORVANE_SAVE_PATH=" + copy.string()}});
    run.wait_for(ready);
    const auto [e_bottom, s_bottom] = sub_row_separators(separators(screen_shot(dir, "start")));
    if (e_bottom < 0) FAIL() << "no rows with four sub-rows each found in the dock";
    // Under S: "Smart Filters", then find edges, noise, blur; under E: "Effects", 3 shadows.
    const int top_filter = s_bottom + 30, bottom_filter = s_bottom + 70, background = s_bottom + 100;

    drag(kColumn, bottom_filter, top_filter - 8);
    xdotool({"keydown", "alt"});
    pause_ms(300);
    drag(kColumn, bottom_filter, top_filter - 8);
    xdotool({"keyup", "alt"});
    pause_ms(500);

    // The copy added a filter row under S: the Background row moved 20 px down.
    const int moved_background = background + 20;
    drag(kColumn, e_bottom + 10, moved_background, true);
    const auto held = screen_shot(dir, "held");
    EXPECT_EQ(pixel(held, kColumn + 60, moved_background - 14), "#292929") << "the drop target is not shaded";
    EXPECT_NE(pixel(held, kColumn + 60, s_bottom - 34), "#292929") << "a row away from the pointer is shaded";
    xdotool({"mouseup", "1"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;

    const std::string state = test::read_text(done);
    EXPECT_NE(state.find("\"undo\":[\"Move Smart Filter\",\"Duplicate Smart Filter\",\"Drag Layer Effects\"]"),
              std::string::npos)
        << state.substr(0, 2000);
    Result<Document> saved = open_native_document(copy);
    ASSERT_TRUE(saved.ok());
    const Layer* s = named(*saved, "S");
    ASSERT_TRUE(s && s->smart);
    Names ops;
    for (const SmartFilter& f : s->smart->filters) ops.push_back(f.op);
    // Blur (the bottom row) moved to the top, then noise (the new bottom row) copied there.
    EXPECT_EQ(ops, (Names{"filter.noise.add", "filter.stylize.find_edges", "filter.blur.gaussian",
                          "filter.noise.add"}));
    const Layer* bottom = named(*saved, "Background");
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(bottom->style);
    EXPECT_EQ(list_style_effects(*bottom->style).size(), 3u);
    const Layer* e = named(*saved, "E");
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->style);
}

TEST(LayerSubRowsWindow, FiltersAndEffectsDragUnderARealMouse) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "sub-rows-window");
}

}  // namespace
}  // namespace orvane
