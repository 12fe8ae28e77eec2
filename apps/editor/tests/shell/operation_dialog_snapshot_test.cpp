// Operation dialogs in windowless runs: a filter, adjustment or dialog command with
// parameters opens its dialog with a live preview; Enter commits one step, Escape puts
// the picture back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "commands/core_startup.h"
#include "ops/op_registry.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::text_at;

// The distinct 8-bit colours of a picture, as ImageMagick's "#RRGGBB" texts.
std::vector<std::string> unique_colours(const std::filesystem::path& file) {
    const std::string listed =
        test::run_tool({"convert", file.string(), "-alpha", "off", "-depth", "8", "-unique-colors", "txt:-"}).out;
    std::vector<std::string> colours;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("#")) continue;  // the header
        const size_t hash = line.find('#');
        if (hash != std::string::npos) colours.push_back(line.substr(hash, 7));
    }
    return colours;
}

class OperationDialogShots : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("op-dialog-shots");
        in = dir / "in.png";
        // A colour ramp over a grey ramp: every operation below has work to do.
        ASSERT_EQ(test::run_tool({"convert", "-size", "48x16", "gradient:rgb(30,60,200)-rgb(240,180,20)", "(", "-size",
                                  "48x16", "gradient:black-white", ")", "-append", "-depth", "8", "PNG32:" + in.string()})
                      .exit_code,
                  0);
    }
    test::SnapshotShot run(std::vector<std::string> steps, const std::filesystem::path& out,
                           const std::string& prefix = "") {
        std::vector<std::string> args{in.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--export", out.string()});
        const auto snap = test::scratch_folder("op-dialog-snap") / "s.png";
        args.insert(args.end(), {"--snapshot", snap.string()});
        test::SnapshotShot r;
        r.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args, prefix);
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    }
    std::filesystem::path dir, in;
};

TEST_F(OperationDialogShots, LevelsOpensWithItsDefaultsAndChangesNothingUntilOk) {
    const auto out = dir / "open.png";
    const test::SnapshotShot r = run({"--action", "image.adjust.levels"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "dialog"), "image.adjust.levels");
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
    EXPECT_NE(text_at(r.state, "status"), "Not available in Orvane for Windows yet.");

    const JsonValue* values = r.state.find("dialog_values");
    ASSERT_TRUE(values && values->kind() == JsonValue::Kind::Object);
    const std::optional<OpSpec> spec = find_op_spec("image.adjust.levels");
    ASSERT_TRUE(spec);
    for (const ParamSpec& p : spec->params) {
        const JsonValue* v = values->find(p.key);
        ASSERT_TRUE(v && v->kind() == JsonValue::Kind::Number) << p.key;
        EXPECT_EQ(v->as_number().as_f32(), p.default_value) << p.key;
    }
    EXPECT_EQ(values->as_object().size(), resolve_op_params(spec->params, {}).size());
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

// Dialogs open on what the document says: Trim of an opaque picture on its top-left
// colour, Image Size on the document's own size.
TEST_F(OperationDialogShots, DialogsOpenOnTheDocumentsCurrentValues) {
    struct Case {
        const char* id;
        const char* key;
        float value;
    };
    for (const Case c : {Case{"image.trim", "based", 1.f}, Case{"image.size", "width", 48.f},
                         Case{"image.size", "height", 32.f}}) {
        SCOPED_TRACE(std::string(c.id) + " " + c.key);
        const test::SnapshotShot r = run({"--action", c.id}, dir / "values.png");
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_at(r.state, "dialog"), c.id);
        const JsonValue* values = r.state.find("dialog_values");
        ASSERT_TRUE(values && values->kind() == JsonValue::Kind::Object);
        const JsonValue* v = values->find(c.key);
        ASSERT_TRUE(v && v->kind() == JsonValue::Kind::Number);
        EXPECT_EQ(v->as_number().as_f32(), c.value);
    }
}

TEST_F(OperationDialogShots, EnterCommitsOneStepAndEscapeLeavesThePictureAsItWas) {
    const auto entered = dir / "entered.png", escaped = dir / "escaped.png";
    const test::SnapshotShot ok = run({"--action", "image.adjust.levels", "--key", "Enter"}, entered);
    ASSERT_EQ(ok.run.exit_code, 0) << ok.run.err;
    EXPECT_EQ(test::strings_at(ok.state, "undo"), std::vector<std::string>{"Levels"});
    EXPECT_EQ(text_at(ok.state, "dialog"), "<null>");

    const test::SnapshotShot cancel = run({"--action", "image.adjust.levels", "--key", "Escape"}, escaped);
    ASSERT_EQ(cancel.run.exit_code, 0) << cancel.run.err;
    EXPECT_EQ(test::strings_at(cancel.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(text_at(cancel.state, "dialog"), "<null>");
    EXPECT_EQ(test::differing_pixels(escaped, in), "0");
}

TEST_F(OperationDialogShots, ThresholdPreviewsLiveAndEscapeRestoresTheExportByteForByte) {
    const auto plain = dir / "plain.png", open = dir / "threshold-open.png", escaped = dir / "threshold-escaped.png";
    ASSERT_EQ(run({}, plain).run.exit_code, 0);

    const test::SnapshotShot shown = run({"--action", "image.adjust.threshold"}, open);
    ASSERT_EQ(shown.run.exit_code, 0) << shown.run.err;
    EXPECT_EQ(text_at(shown.state, "dialog"), "image.adjust.threshold");
    EXPECT_EQ(test::strings_at(shown.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(unique_colours(open), (std::vector<std::string>{"#000000", "#FFFFFF"}));

    const test::SnapshotShot cancel = run({"--action", "image.adjust.threshold", "--key", "Escape"}, escaped);
    ASSERT_EQ(cancel.run.exit_code, 0) << cancel.run.err;
    EXPECT_EQ(test::strings_at(cancel.state, "undo"), std::vector<std::string>{});
    EXPECT_EQ(test::read_text(escaped), test::read_text(plain));
}

// Each of these commits exactly one step on Enter; filters also enter the recent list,
// and the committed picture is the same byte for byte on one core.
TEST_F(OperationDialogShots, EnterCommitsFiltersAndDialogCommandsAsOneStep) {
    struct Case {
        const char* id;
        const char* step;
        bool recent;
        const char* recent_id = nullptr;  // the id the recent list holds, when not `id`
    };
    for (const Case& c : {Case{"filter.distort.shear", "Shear", true}, Case{"filter.other.hsb_hsl", "HSB/HSL", true},
                          Case{"filter.blur.gaussian", "Gaussian Blur", true},
                          Case{"image.mode.indexed", "Indexed Color", false},
                          Case{"filter.video.de_interlace", "De-Interlace", true},
                          // A gallery filter opens the Filter Gallery on it, which commits its stack.
                          Case{"filter.sketch.chrome", "Filter Gallery", true, "filter.gallery"},
                          Case{"image.adjust.shadows_highlights", "Shadows/Highlights", false},
                          Case{"image.adjust.gradient_map", "Gradient Map", false},
                          Case{"image.apply_image", "Apply Image", false},
                          Case{"image.adjust.match_color", "Match Color", false},
                          Case{"filter.lens_correction", "Lens Correction", true}}) {
        SCOPED_TRACE(c.id);
        const auto out = dir / (std::string(c.id) + ".png"), one_core = dir / (std::string(c.id) + ".cpu0.png");
        const test::SnapshotShot r = run({"--action", c.id, "--key", "Enter"}, out);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(text_at(r.state, "dialog"), "<null>");
        EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{c.step});
        if (c.recent) {
            EXPECT_EQ(test::strings_at(r.state, "recent_filters"), std::vector<std::string>{c.recent_id ? c.recent_id : c.id});
        }

        if (!test::tool_present("taskset", "util-linux")) continue;
        const test::SnapshotShot pinned = run({"--action", c.id, "--key", "Enter"}, one_core, "taskset -c 0");
        ASSERT_EQ(pinned.run.exit_code, 0) << pinned.run.err;
        EXPECT_EQ(test::read_text(one_core), test::read_text(out));
    }
}

// A photograph whose EXIF names a lens of the database: the dialog opens with that lens,
// its focal length and aperture, and Enter corrects the picture with it in one step.
TEST_F(OperationDialogShots, LensCorrectionProposesTheLensOfThePhotograph) {
    ORVANE_REQUIRE_PEER(test::tool_answers({"exiftool", "-ver"}, "libimage-exiftool-perl"));
    const auto photo = dir / "photo.jpg";
    ASSERT_EQ(test::run_tool({"convert", in.string(), "-resize", "96x64!", "-quality", "95", photo.string()}).exit_code, 0);
    ASSERT_EQ(test::run_tool({"exiftool", "-q", "-overwrite_original", "-Make=Nobody Optics", "-Model=Z 9000",
                              "-LensModel=AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR", "-FocalLength=18",
                              "-FNumber=4", photo.string()})
                  .exit_code,
              0);
    in = photo;
    const test::SnapshotShot open = run({"--action", "filter.lens_correction"}, dir / "lens-open.png");
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    EXPECT_EQ(text_at(open.state, "dialog"), "filter.lens_correction");
    const JsonValue* values = open.state.find("dialog_values");
    ASSERT_TRUE(values && values->kind() == JsonValue::Kind::Object);
    const auto number = [&](std::string_view key) {
        const JsonValue* v = values->find(key);
        return v && v->kind() == JsonValue::Kind::Number ? v->as_number().as_f64() : -1.0;
    };
    EXPECT_GE(number("profile_lens"), 1.0);
    EXPECT_EQ(number("profile_focal"), 18.0);
    EXPECT_EQ(number("profile_aperture"), 4.0);
    EXPECT_EQ(number("profile_camera"), 0.0);

    const auto plain = dir / "lens-plain.png", corrected = dir / "lens-corrected.png";
    ASSERT_EQ(run({}, plain).run.exit_code, 0);
    const test::SnapshotShot ok = run({"--action", "filter.lens_correction", "--key", "Enter"}, corrected);
    ASSERT_EQ(ok.run.exit_code, 0) << ok.run.err;
    EXPECT_EQ(test::strings_at(ok.state, "undo"), std::vector<std::string>{"Lens Correction"});
    EXPECT_NE(test::read_text(corrected), test::read_text(plain));
}

// The smart-filter blending entry is committed by a smart filter's own dialog only: on a
// layer without smart filters it opens no dialog that would fail on OK, and records nothing.
TEST_F(OperationDialogShots, SmartFilterBlendingOpensNothingWithoutASmartFilter) {
    const auto out = dir / "smart-filter-blending.png";
    const test::SnapshotShot r = run({"--action", "layer.smart_filter.blending"}, out);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_at(r.state, "dialog"), "<null>");
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Without a preview pane the body is one column 300 px wide, 14 px left of OK: the preset
// row's Load and Save buttons go on under the box rather than past the column's edge,
// where OK would cover them, and Save clicked where the frame drew it writes the preset.
TEST_F(OperationDialogShots, ThePresetRowKeepsInsideTheThreeHundredPixelColumn) {
    const auto out = dir / "column.png";
    for (const char* id : {"image.adjust.levels", "image.adjust.curves", "image.adjust.hue_saturation"}) {
        const test::SnapshotShot r = run({"--size", "1280x800", "--action", id}, out);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        const auto column = test::noted_rect(r.state, "op.column"), ok = test::noted_rect(r.state, "op.ok");
        const auto box = test::noted_rect(r.state, "op.preset");
        ASSERT_GE(column[0], 0) << id << "\n" << r.run.out;
        ASSERT_GE(ok[0], 0) << id;
        EXPECT_EQ(column[2] - column[0], 300) << id;
        EXPECT_EQ(ok[0] - column[2], 14) << id;
        EXPECT_EQ(box[2] - box[0], 220) << id;
        EXPECT_LE(column[3], 800) << id << ": the column's last row is in the frame";
        for (const char* button : {"op.preset.load", "op.preset.save"}) {
            const auto b = test::noted_rect(r.state, button);
            ASSERT_GE(b[0], 0) << id << " " << button;
            EXPECT_GE(b[0], column[0]) << id << " " << button;
            EXPECT_LE(b[2], column[2]) << id << " " << button << " passes the column's edge";
            EXPECT_GE(b[1], box[3]) << id << " " << button << " goes on under the box";
        }
    }
    const test::SnapshotShot levels = run({"--size", "1280x800", "--action", "image.adjust.levels"}, out);
    const auto save = test::noted_rect(levels.state, "op.preset.save");
    ASSERT_GE(save[0], 0);
    const auto preset = dir / "saved.alv";
    test::ScopedEnv answer("ORVANE_SAVE_PATH", preset.string());
    const test::SnapshotShot saved =
        run({"--size", "1280x800", "--action", "image.adjust.levels", "--click",
             std::to_string((save[0] + save[2]) / 2) + "," + std::to_string((save[1] + save[3]) / 2)},
            out);
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    EXPECT_TRUE(std::filesystem::exists(preset)) << saved.run.out;
}

// Load clicked where the frame drew it, answered with a file that is no Curves preset: the
// alert says so and the dialog keeps its values.
TEST_F(OperationDialogShots, LoadingAForeignPresetShowsWhyAndKeepsTheValues) {
    const auto out = dir / "load.png";
    const test::SnapshotShot open = run({"--size", "1280x800", "--action", "image.adjust.curves"}, out);
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const auto load = test::noted_rect(open.state, "op.preset.load");
    ASSERT_GE(load[0], 0) << open.run.out;
    const JsonValue* before = open.state.find("dialog_values");
    ASSERT_TRUE(before);
    const auto foreign = dir / "foreign.acv";
    test::write_text(foreign, "not a preset");
    test::ScopedEnv answer("ORVANE_OPEN_PATH", foreign.string());
    const test::SnapshotShot loaded =
        run({"--size", "1280x800", "--action", "image.adjust.curves", "--click",
             std::to_string((load[0] + load[2]) / 2) + "," + std::to_string((load[1] + load[3]) / 2)},
            out);
    ASSERT_EQ(loaded.run.exit_code, 0) << loaded.run.err;
    EXPECT_EQ(test::strings_at(loaded.state, "alerts"), std::vector<std::string>{"Not a Photoshop Curves preset file"})
        << loaded.run.out;
    EXPECT_EQ(text_at(loaded.state, "dialog"), "image.adjust.curves");
    const JsonValue* after = loaded.state.find("dialog_values");
    ASSERT_TRUE(after);
    EXPECT_TRUE(*after == *before);
}

}  // namespace
}  // namespace orvane
