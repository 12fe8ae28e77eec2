// The Layer Style dialog, the Gradient Editor and the status bar in windowless runs at
// 1280 × 800 over a 400 × 300 picture: where the frame puts their parts (read back with
// python3's PIL and numpy), what a click there does to the state, and what the document
// holds afterwards (psd-tools, ImageMagick).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::Frame;
using test::probe_frame;

using test::key_text;

std::string point(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

class EditorDialogsSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("editor-dialogs");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:#808080", "-fill", "rgb(200,40,30)", "-draw",
                                  "rectangle 100,80 300,220", "PNG24:" + in.string()})
                      .exit_code,
                  0);
    }
    JsonValue state_of(std::vector<std::string> steps, const std::string& shot = "s.png",
                       const std::string& size = "1280x800") {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", size};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / shot).string()});
        const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        return tree ? *tree : JsonValue();
    }
    std::string differing(const std::filesystem::path& a, const std::filesystem::path& b, const std::string& crop = "",
                          const std::string& fuzz = "0") {
        test::ToolOptions merged;
        merged.merge_err = true;
        std::vector<std::string> args{"compare", "-metric", "AE", "-fuzz", fuzz};
        const std::string a_in = crop.empty() ? a.string() : a.string() + "[" + crop + "]";
        const std::string b_in = crop.empty() ? b.string() : b.string() + "[" + crop + "]";
        args.insert(args.end(), {a_in, b_in, "null:"});
        const test::ToolRun run = test::run_tool(args, merged);
        return run.started ? run.out : "<compare did not run>";
    }
    std::filesystem::path dir, in;
};

const std::vector<std::string> kDropShadow = {"--then-action", "layer.style.drop_shadow"};

// The drop shadow's "+" in the frame: 202, 358 from the band's top left corner; 14 px
// further left once six shadows make the list scroll.
std::vector<std::string> plus_clicks(const Frame& f, int n) {
    std::vector<std::string> steps = kDropShadow;
    for (int i = 0; i < n; ++i)
        steps.insert(steps.end(), {"--click", point(f.band(0) + (i < 5 ? 202.0 : 188.0), f.band(2) + 358.0)});
    return steps;
}

TEST_F(EditorDialogsSnapshot, LayerStyleColumnsInstancesAndTheOneStepCommit) {
    const JsonValue open = state_of(kDropShadow);
    EXPECT_EQ(key_text(open, "dialog"), "\"layer_style\"");
    const std::string dialog = key_text(open, "style_dialog");
    EXPECT_EQ(dialog.rfind("[\"layer.style.drop_shadow\",[[\"layer.style.bevel_emboss\",false]", 0), 0u) << dialog;
    EXPECT_NE(dialog.find("[\"layer.style.drop_shadow\",true]"), std::string::npos) << dialog;
    const Frame f = probe_frame(dir / "s.png");
    ASSERT_TRUE(f.found());
    // The button column: 96 px, after the 200-px list, its separator and the 300-px page.
    ASSERT_EQ(f.pills.size(), 2u);
    EXPECT_EQ(f.pills[0][1] - f.pills[0][0] + 1, 96.0);
    EXPECT_NEAR(f.pills[0][0] - (f.band(0) + 14.0), 200.0 + 13.0 + 300.0 + 14.0, 2.0);

    const JsonValue added = state_of(plus_clicks(f, 2));
    EXPECT_EQ(key_text(added, "style_list"),
              "[true,[\"layer.style.bevel_emboss\",\"layer.style.stroke\",\"layer.style.inner_shadow\","
              "\"layer.style.inner_glow\",\"layer.style.satin\",\"layer.style.color_overlay\","
              "\"layer.style.gradient_overlay\",\"layer.style.pattern_overlay\",\"layer.style.outer_glow\","
              "\"layer.style.drop_shadow\",\"layer.style.drop_shadow#2\",\"layer.style.drop_shadow#3\"]]");
    // Ten at most: the eleventh "+" makes none.
    const std::string eleven = key_text(state_of(plus_clicks(f, 10)), "style_list");  // nine made ten
    EXPECT_EQ(eleven, key_text(state_of(plus_clicks(f, 9)), "style_list"));
    EXPECT_NE(eleven.find("\"layer.style.drop_shadow#10\"]]"), std::string::npos) << eleven;

    // Enter: one step, and a PSD peer reads the three shadows.
    const auto psd = dir / "out.psd";
    std::vector<std::string> committed = plus_clicks(f, 2);
    committed.insert(committed.end(), {"--key", "Enter", "--export", psd.string()});
    const JsonValue done = state_of(committed);
    EXPECT_EQ(key_text(done, "undo"), "[\"Drop Shadow\"]");
    EXPECT_EQ(key_text(done, "dialog"), "null");
    if (test::run_tool({"/usr/bin/python3", "-c", "import psd_tools"}).exit_code == 0) {
        const test::ToolRun read = test::run_tool(
            {"/usr/bin/python3", "-c",
             "import sys\nfrom psd_tools import PSDImage\np = PSDImage.open(sys.argv[1])\n"
             "print([(l.name, [type(e).__name__ for e in l.effects]) for l in p])",
             psd.string()});
        EXPECT_EQ(read.out, "[('Background', ['DropShadow', 'DropShadow', 'DropShadow'])]\n") << read.err;
    }

    // Escape leaves the picture as it was.
    const auto escaped = dir / "escaped.png";
    std::vector<std::string> cancelled = plus_clicks(f, 1);
    cancelled.insert(cancelled.end(), {"--key", "Escape", "--export", escaped.string()});
    EXPECT_EQ(key_text(state_of(cancelled), "undo"), "[]");
    EXPECT_EQ(differing(escaped, in), "0");

    // Cancel with Alt held is Reset: the dialog stays, its list read from the layer again.
    const std::string cancel = test::pill_centre(f, 1);
    std::vector<std::string> reset = plus_clicks(f, 1);
    reset.insert(reset.end(), {"--click", cancel + ",a"});
    const JsonValue after_reset = state_of(reset);
    EXPECT_EQ(key_text(after_reset, "dialog"), "\"layer_style\"");
    const std::string rebuilt = key_text(after_reset, "style_dialog");
    EXPECT_NE(rebuilt.find("[\"layer.style.drop_shadow\",false]]]"), std::string::npos) << rebuilt;
    EXPECT_EQ(rebuilt.find("drop_shadow#2"), std::string::npos) << rebuilt;
}

// The page column's captions and units read back by tesseract, 4 × enlarged: the page is
// the shared parameter page, whose rows fit beside the column's scroll bar.
TEST_F(EditorDialogsSnapshot, TheLayerStylePageShowsItsCaptionsAndUnits) {
    ORVANE_REQUIRE_PEER(test::tool_present("tesseract", "tesseract-ocr"));
    state_of(kDropShadow, "page.png");
    const Frame f = probe_frame(dir / "page.png");
    ASSERT_TRUE(f.found());
    const int left = int(f.band(0)) + 14 + 200 + 13 - 6, top = int(f.band(2));
    const auto enlarged = dir / "page_text.png";
    ASSERT_EQ(test::run_tool({"convert", (dir / "page.png").string(), "-crop",
                              "306x330+" + std::to_string(left) + "+" + std::to_string(top + 40), "-resize", "400%",
                              "-colorspace", "Gray", "-negate", "-bordercolor", "white", "-border", "30",
                              enlarged.string()})
                  .exit_code,
              0);
    const std::string text = test::run_tool({"tesseract", enlarged.string(), "-", "--psm", "6"}).out;
    for (const char* caption : {"Blend Mode:", "Use Global Light", "Distance:", "Spread:"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption << " in:\n" << text;
    EXPECT_NE(text.find("px"), std::string::npos) << text;  // the units stay inside the column
}

// A box outlined 1 px in the colour, at least 300 × 100 px: left, right, top, bottom.
std::vector<std::vector<int>> outlined_boxes(const std::filesystem::path& png, const char* hex) {
    const test::ToolRun run = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nimport numpy as np\nfrom PIL import Image\nfrom scipy import ndimage\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
         "c = int(sys.argv[2], 16)\n"
         "m = (a[:,:,0] == c >> 16) & (a[:,:,1] == (c >> 8) & 255) & (a[:,:,2] == c & 255)\n"
         "lab, n = ndimage.label(m)\n"
         "for s in ndimage.find_objects(lab):\n"
         "    if s[1].stop - s[1].start >= 300 and s[0].stop - s[0].start >= 100:\n"
         "        print(s[1].start, s[1].stop - 1, s[0].start, s[0].stop - 1)\n",
         png.string(), hex});
    std::vector<std::vector<int>> boxes;
    std::istringstream lines(run.out);
    std::vector<int> b(4);
    while (lines >> b[0] >> b[1] >> b[2] >> b[3]) boxes.push_back(b);
    return boxes;
}

TEST_F(EditorDialogsSnapshot, TheGalleryColumnIsFlushRightAndEnterCommitsTheStack) {
    const std::vector<std::string> open = {"--then-action", "filter.sketch.photocopy"};
    const JsonValue shown = state_of(open, "gallery.png", "1400x900");
    const JsonValue* gallery = shown.find("gallery");
    ASSERT_TRUE(gallery && gallery->kind() == JsonValue::Kind::Object) << key_text(shown, "gallery");
    EXPECT_EQ(key_text(*gallery, "layers"), "[[\"Photocopy\",true]]") << key_text(shown, "gallery");
    const Frame f = probe_frame(dir / "gallery.png");
    ASSERT_TRUE(f.found());
    ASSERT_EQ(f.pills.size(), 2u);
    // OK above Cancel, at the body's right edge (14 px in from the window's).
    EXPECT_EQ(f.pills[0][0], f.pills[1][0]);
    EXPECT_EQ(f.pills[0][1] + 14.0, f.band(1));
    // The effect layers' box (#3D3D3D, 317 px) ends 2 px short of the 319-px column.
    const std::vector<std::vector<int>> boxes = outlined_boxes(dir / "gallery.png", "3D3D3D");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()[1] - boxes.back()[0] + 1, 317);
    EXPECT_EQ(double(boxes.back()[1]) + 2.0, f.pills[0][1]);
    std::vector<std::string> committed = open;
    committed.insert(committed.end(), {"--then-action", "gallery.new", "--then-action", "gallery.eye.0", "--key", "Enter"});
    const JsonValue done = state_of(committed, "s.png", "1400x900");
    EXPECT_EQ(key_text(done, "undo"), "[\"Filter Gallery\"]");
    EXPECT_EQ(key_text(done, "gallery"), "null");
}

// The bar of the Gradient Editor: its 1-px #333333 outline, found in the picture.
struct Bar {
    int left = -1, right = -1, top = -1, bottom = -1;
};
Bar find_bar(const std::filesystem::path& png) {
    const test::ToolRun run = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nimport numpy as np\nfrom PIL import Image\nfrom scipy import ndimage\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
         "m = (a[:,:,0] == 0x33) & (a[:,:,1] == 0x33) & (a[:,:,2] == 0x33)\n"
         "lab, n = ndimage.label(m)\n"
         "for s in ndimage.find_objects(lab):\n"
         "    if s[1].stop - s[1].start > 300 and 25 <= s[0].stop - s[0].start <= 35:\n"
         "        print(s[1].start, s[1].stop - 1, s[0].start, s[0].stop - 1)\n",
         png.string()});
    Bar b;
    std::istringstream(run.out) >> b.left >> b.right >> b.top >> b.bottom;
    return b;
}

TEST_F(EditorDialogsSnapshot, GradientEditorAddsMovesAndRemovesStopsOnTheBar) {
    const std::vector<std::string> edit = {"--then-action", "gradient.edit"};
    const JsonValue open = state_of(edit, "open.png");
    EXPECT_EQ(key_text(open, "dialog"), "\"gradient_editor\"");
    EXPECT_EQ(key_text(open, "gradient_editor"), "2");
    const std::string gradients = key_text(open, "gradients");
    const Bar bar = find_bar(dir / "open.png");
    ASSERT_GT(bar.left, 0) << "no stops bar in the picture";
    // 9 px right of the first stop, below the bar, away from the mid-point handle: a new
    // stop, sampled, so the bar's pixels stay as they were (within the 2 levels by which
    // the smooth interpolation through one more stop may differ).
    const std::string below = point(bar.left + 9, bar.bottom + 8);
    std::vector<std::string> added = edit;
    added.insert(added.end(), {"--click", below});
    EXPECT_EQ(key_text(state_of(added, "added.png"), "gradient_editor"), "3");
    const std::string crop = std::to_string(bar.right - bar.left - 1) + "x" + std::to_string(bar.bottom - bar.top - 1) +
                             "+" + std::to_string(bar.left + 1) + "+" + std::to_string(bar.top + 1);
    EXPECT_EQ(differing(dir / "open.png", dir / "added.png", crop, "1%"), "0");
    // That stop dragged 50 px below the bar and released goes again; with two stops none goes.
    std::vector<std::string> removed = added;
    removed.insert(removed.end(),
                   {"--drag", point(bar.left + 9, bar.bottom + 14) + "," + point(bar.left + 9, bar.bottom + 64)});
    EXPECT_EQ(key_text(state_of(removed), "gradient_editor"), "2");
    std::vector<std::string> kept = edit;
    kept.insert(kept.end(), {"--drag", point(bar.left + 1, bar.bottom + 14) + "," + point(bar.left + 1, bar.bottom + 64)});
    EXPECT_EQ(key_text(state_of(kept), "gradient_editor"), "2");
    // Enter: the gradient tool with the edited stops; Cancel changes nothing.
    std::vector<std::string> ok = added;
    ok.insert(ok.end(), {"--key", "Enter"});
    const JsonValue committed = state_of(ok);
    EXPECT_EQ(key_text(committed, "tool"), "\"gradient\"");
    EXPECT_EQ(key_text(committed, "gradient_editor"), "null");
    EXPECT_NE(key_text(committed, "gradient"), key_text(open, "gradient"));
    std::vector<std::string> cancel = added;
    cancel.insert(cancel.end(), {"--key", "Escape"});
    const JsonValue dropped = state_of(cancel);
    EXPECT_EQ(key_text(dropped, "gradient"), key_text(open, "gradient"));
    EXPECT_NE(key_text(dropped, "tool"), "\"gradient\"");
    // "New", right of the name field: the library gains one.
    const Frame f = probe_frame(dir / "open.png");
    ASSERT_FALSE(f.fields.empty());
    const std::vector<double>* name = &f.fields[0];
    for (const std::vector<double>& field : f.fields)
        if (field[1] - field[0] > (*name)[1] - (*name)[0]) name = &field;
    std::vector<std::string> saved = edit;
    saved.insert(saved.end(), {"--click", point((*name)[1] + 24.0, ((*name)[2] + (*name)[3]) / 2.0)});
    EXPECT_EQ(key_text(state_of(saved), "gradients"), std::to_string(std::stoi(gradients) + 1));
}

// The status bar's row read back by tesseract from the picture, 4 × enlarged.
TEST_F(EditorDialogsSnapshot, TheStatusBarShowsTheZoomTheSizeAndTheResolution) {
    ORVANE_REQUIRE_PEER(test::tool_present("tesseract", "tesseract-ocr"));
    const auto read_status = [&](const std::filesystem::path& png) {
        const auto enlarged = dir / "status.png";
        EXPECT_EQ(test::run_tool({"convert", png.string(), "-crop", "400x22+0+778", "-resize", "400%", "-colorspace",
                                  "Gray", "-negate", enlarged.string()})
                      .exit_code,
                  0);
        const test::ToolRun ocr = test::run_tool({"tesseract", enlarged.string(), "-", "--psm", "7"});
        return ocr.out.substr(0, ocr.out.find_last_not_of(" \n\f") + 1);
    };
    state_of({}, "plain.png");
    EXPECT_EQ(read_status(dir / "plain.png"), "100% 400 px x 300 px (72 ppi)");
    const JsonValue zoomed = state_of({"--then-action", "view.zoom_out"}, "zoomed.png");
    EXPECT_EQ(key_text(zoomed, "zoom").substr(0, 6), "0.6667");
    EXPECT_EQ(read_status(dir / "zoomed.png"), "66.67% 400 px x 300 px (72 ppi)");
    // A picture of 299.6 ppi shows 300.
    const auto dense = dir / "dense.png";
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-units", "PixelsPerInch", "-density", "299.6", "PNG24:" + dense.string()})
                  .exit_code,
              0);
    std::vector<std::string> args{dense.string(), "--lang", "en", "--size", "1280x800", "--snapshot",
                                  (dir / "dense_shot.png").string()};
    ASSERT_EQ(test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args).exit_code, 0);
    EXPECT_EQ(read_status(dir / "dense_shot.png"), "100% 400 px x 300 px (300 ppi)");
}

// A noted control's rectangle [x0, y0, x1, y1] in window pixels; empty when not drawn.
std::vector<double> noted_rect(const JsonValue& state, std::string_view name) {
    const JsonValue* o = state.kind() == JsonValue::Kind::Object ? state.find("type_controls") : nullptr;
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    std::vector<double> out;
    if (r && r->kind() == JsonValue::Kind::Array)
        for (const JsonValue& v : r->as_array()) out.push_back(v.as_number().as_f64());
    return out;
}

// The settings of an effect scroll in the whole column under the page's heading, down to
// the foot of the effect list beside it: no empty band is left under them.
TEST_F(EditorDialogsSnapshot, LayerStyleSettingsReachTheFootOfTheColumns) {
    for (const std::string page : {"layer.style.drop_shadow", "layer.style.satin"}) {
        SCOPED_TRACE(page);
        const JsonValue open = state_of({"--then-action", page});
        EXPECT_EQ(key_text(open, "dialog"), "\"layer_style\"");
        const std::vector<double> list = noted_rect(open, "layer_style.effects");
        const std::vector<double> settings = noted_rect(open, "layer_style.settings");
        ASSERT_EQ(list.size(), 4u);
        ASSERT_EQ(settings.size(), 4u);
        EXPECT_GT(settings[0], list[2]);  // the column right of the list
        EXPECT_NEAR(settings[3], list[3], 1.0);
    }
}

}  // namespace
}  // namespace orvane
