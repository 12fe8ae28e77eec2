// The free transform, the warp, Vanishing Point and Liquify end to end: windowless runs
// on a 200 × 150 picture (left half red, right half blue) at zoom 1, started from their
// menu ids, the handles dragged, Enter or Escape, the export and the snapshot read back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/calibrated_page_runs.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

const JsonValue* key_of(const JsonValue& state, std::string_view key) {
    return state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
}

using test::pointer_at;

std::string text_of(const JsonValue* v) {
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : std::string("<none>");
}

// The transform's mode, or "null".
std::string transform_mode(const JsonValue& state) {
    const JsonValue* t = key_of(state, "transform");
    if (!t || t->kind() != JsonValue::Kind::Object) return "null";
    return text_of(t->find("mode"));
}

// Point `i` of the transform's "quad" or "grid", rounded to whole pixels.
std::array<long, 2> transform_point(const JsonValue& state, std::string_view list, size_t i) {
    const JsonValue* t = key_of(state, "transform");
    const JsonValue* l = t && t->kind() == JsonValue::Kind::Object ? t->find(list) : nullptr;
    if (!l || l->kind() != JsonValue::Kind::Array || l->as_array().size() <= i) return {-99999, -99999};
    const auto& p = l->as_array()[i].as_array();
    return {std::lround(p[0].as_number().as_f64()), std::lround(p[1].as_number().as_f64())};
}

class TransformSnapshot : public test::CalibratedPageRuns {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present("compare", "imagemagick"));
        dir = test::scratch_folder("transform-runs");
        in = dir / "halves.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:red", "-fill", "blue", "-draw",
                                  "rectangle 100,0 199,149", "PNG24:" + in.string()})
                      .exit_code,
                  0);
        origin = origin_after({});
        ASSERT_FALSE(HasFailure()) << "the calibration run failed";
    }

    // The picture opened, its copy made the top layer when `copy_layer`, then `steps`.
    test::SnapshotShot run(std::vector<std::string> steps, bool copy_layer = false) const {
        if (copy_layer) steps.insert(steps.begin(), {"--action", "layer.new.via_copy"});
        return CalibratedPageRuns::run(steps);
    }

    // The exported picture's pixel as 0xRRGGBB.
    long colour_at(const std::filesystem::path& png, int x, int y) const {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout)) return -1;
        const uint32_t ch = layout_channels(decoded->layout);
        const uint8_t* px = &decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch];
        return long(px[0]) << 16 | long(px[1]) << 8 | long(px[2]);
    }

};

TEST_F(TransformSnapshot, DistortMovedInsideShowsLiveThenEnterCommitsOneFreeTransform) {
    const auto live = dir / "live.png", done = dir / "done.png";
    const auto held = run({"--then-action", "edit.transform.distort", "--drag", segment(60, 70, 110, 70),
                           "--export", live.string()},
                          true);
    ASSERT_EQ(held.run.exit_code, 0) << held.run.err;
    EXPECT_EQ(transform_mode(held.state), "distort");
    EXPECT_EQ(transform_point(held.state, "quad", 0), (std::array<long, 2>{50, 0}));
    EXPECT_EQ(test::strings_at(held.state, "undo"), Names{"Layer Via Copy"});
    EXPECT_EQ(colour_at(live, 120, 75), 0xFF0000);  // the copy's red half now covers it

    const auto r = run({"--then-action", "edit.transform.distort", "--drag", segment(60, 70, 110, 70), "--key",
                        "Enter", "--export", done.string()},
                       true);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(transform_mode(r.state), "null");
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Layer Via Copy", "Free Transform"}));
    EXPECT_EQ(colour_at(done, 120, 75), 0xFF0000);
    EXPECT_EQ(colour_at(done, 160, 75), 0x0000FF);
}

TEST_F(TransformSnapshot, FreeTransformFromTheMenuScalesByItsSideHandle) {
    const auto done = dir / "free.png";
    // The right side's handle dragged to the middle: the copy is half as wide, its blue
    // half now where its red half was.
    const auto r = run({"--then-action", "edit.free_transform", "--drag", segment(199, 75, 99, 75), "--key",
                        "Enter", "--export", done.string()},
                       true);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(transform_mode(r.state), "null");
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Layer Via Copy", "Free Transform"}));
    EXPECT_EQ(colour_at(done, 25, 75), 0xFF0000);
    EXPECT_EQ(colour_at(done, 75, 75), 0x0000FF);
}

TEST_F(TransformSnapshot, EscapeGivesBackThePictureByteForByte) {
    const auto out = dir / "cancelled.png";
    const auto r = run({"--then-action", "edit.transform.perspective", "--drag", segment(0, 0, 40, 0), "--key",
                        "Escape", "--export", out.string()},
                       true);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(transform_mode(r.state), "null");
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Layer Via Copy"});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

TEST_F(TransformSnapshot, SkewAndPerspectiveCornersMoveByTheirRules) {
    const auto skew = run({"--then-action", "edit.transform.skew", "--drag", segment(200, 0, 230, 10)}, true);
    ASSERT_EQ(skew.run.exit_code, 0) << skew.run.err;
    EXPECT_EQ(transform_mode(skew.state), "skew");
    EXPECT_EQ(transform_point(skew.state, "quad", 1), (std::array<long, 2>{230, 0}));  // along x only
    const auto persp = run({"--then-action", "edit.perspective_warp", "--drag", segment(0, 0, 30, 5)}, true);
    ASSERT_EQ(persp.run.exit_code, 0) << persp.run.err;
    EXPECT_EQ(transform_mode(persp.state), "perspective");
    EXPECT_EQ(transform_point(persp.state, "quad", 0), (std::array<long, 2>{30, 0}));
    EXPECT_EQ(transform_point(persp.state, "quad", 1), (std::array<long, 2>{170, 0}));  // mirrored
}

TEST_F(TransformSnapshot, AWarpPointDragThenEnterRecordsOneWarp) {
    const auto out = dir / "warped.png";
    // Point 5 (row 1, column 1) of the mesh over the whole copy lies at (66.7, 50).
    const auto r = run({"--then-action", "edit.transform.warp", "--drag", segment(67, 50, 127, 50)}, true);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(transform_mode(r.state), "warp");
    EXPECT_EQ(transform_point(r.state, "grid", 5), (std::array<long, 2>{127, 50}));
    EXPECT_EQ(transform_point(r.state, "grid", 6), (std::array<long, 2>{133, 50}));

    const auto done = run({"--then-action", "edit.transform.warp", "--drag", segment(67, 50, 127, 50), "--key",
                           "Enter", "--export", out.string()},
                          true);
    ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
    EXPECT_EQ(transform_mode(done.state), "null");
    EXPECT_EQ(test::strings_at(done.state, "undo"), (Names{"Layer Via Copy", "Warp"}));
    // The patch follows a moved control point by a fraction: near the middle of the
    // first rows the red half reaches some ten pixels over the blue one.
    EXPECT_EQ(colour_at(out, 104, 50), 0xFF0000);
    EXPECT_EQ(colour_at(out, 104, 149), 0x0000FF);
    EXPECT_EQ(colour_at(out, 190, 140), 0x0000FF);
}

TEST_F(TransformSnapshot, VanishingPointWithNothingCopiedStartsNothing) {
    const auto r = run({"--action", "filter.vanishing_point"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(transform_mode(r.state), "null");
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_NE(test::strings_at(r.state, "alerts"), Names{});
}

TEST_F(TransformSnapshot, VanishingPointPastesAndOffersTheCornersToDrag) {
    const auto r = run({"--action", "edit.copy", "--then-action", "filter.vanishing_point"});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(transform_mode(r.state), "distort");
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Paste"});
    EXPECT_EQ(text_of(key_of(r.state, "status")), "Drag the corners onto the plane, then press Enter");
}

TEST_F(TransformSnapshot, LiquifyFromTheMenuBrushesAndCommitsOnEnter) {
    const auto out = dir / "liquified.png";
    const auto open = run({"--then-action", "filter.liquify", "--key", "B"}, true);
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const JsonValue* mode = key_of(open.state, "liquify");
    ASSERT_TRUE(mode && mode->kind() == JsonValue::Kind::Number);
    EXPECT_EQ(mode->as_number().as_f64(), 4.0);
    EXPECT_EQ(test::strings_at(open.state, "undo"), Names{"Layer Via Copy"});

    const auto r = run({"--then-action", "filter.liquify", "--drag", segment(80, 75, 130, 75), "--key", "Enter",
                        "--export", out.string()},
                       true);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(text_of(key_of(r.state, "liquify")), "<none>");
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Layer Via Copy", "Liquify"}));
    EXPECT_NE(test::differing_pixels(out, in), "0");
}

TEST_F(TransformSnapshot, LiquifyEscapeAndTheFreezeMask) {
    const auto out = dir / "unliquified.png";
    const auto frozen = run({"--then-action", "filter.liquify", "--then-action", "liquify.mask.all"}, true);
    ASSERT_EQ(frozen.run.exit_code, 0) << frozen.run.err;
    const JsonValue* f = key_of(frozen.state, "liquify_freeze");
    ASSERT_TRUE(f && f->kind() == JsonValue::Kind::Bool);
    EXPECT_TRUE(f->as_bool());

    const auto r = run({"--then-action", "filter.liquify", "--drag", segment(80, 75, 130, 75), "--key", "Escape",
                        "--export", out.string()},
                       true);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Layer Via Copy"});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}


// The Size field of Liquify's bar holds 1 … 5000 px however the number arrives: typed
// after a double click on the field, the value outside is brought to the nearer end.
TEST_F(TransformSnapshot, LiquifySizeFieldKeepsATypedSizeWithinItsRange) {
    const std::vector<std::string> started = {"--then-action", "filter.liquify"};
    const auto open = run(started, true);
    ASSERT_EQ(open.run.exit_code, 0) << open.run.err;
    const std::string field = test::control_point(open.state, "liquify.size");
    ASSERT_NE(field, "<missing>") << open.run.out;
    const struct {
        const char* typed;
        const char* brush;  // size and hardness
    } cases[] = {{"9000", "[5000.0,1.0]"}, {"0", "[1.0,1.0]"}, {"-40", "[1.0,1.0]"}, {"250", "[250.0,1.0]"}};
    for (const auto& c : cases) {
        std::vector<std::string> steps = started;
        steps.insert(steps.end(), {"--double-click", field, "--type", c.typed});
        const auto r = run(steps, true);
        ASSERT_EQ(r.run.exit_code, 0) << c.typed << r.run.err;
        EXPECT_EQ(test::key_text(r.state, "brush"), c.brush) << c.typed;
        const JsonValue* session = key_of(r.state, "liquify");  // still open: typing is no key of its own
        EXPECT_TRUE(session && session->kind() == JsonValue::Kind::Number) << c.typed;
    }
}


// A smart object's pixels are rendered from its contents, so a warp of them would go at
// its next render: Liquify refuses it as the brushes do, and the picture stays as it was.
TEST_F(TransformSnapshot, LiquifyOnASmartObjectIsRefusedAndChangesNothing) {
    const std::vector<std::string> started = {"--then-action", "layer.smart.convert", "--then-action", "filter.liquify"};
    const auto refused = run(started);
    ASSERT_EQ(refused.run.exit_code, 0) << refused.run.err;
    EXPECT_EQ(text_of(key_of(refused.state, "liquify")), "<none>");
    EXPECT_EQ(test::strings_at(refused.state, "alerts"),
              Names{"Smart object: rasterize the layer before editing its pixels"});

    // A drag then Enter, as a Liquify stroke and its OK would be: the drag warps nothing
    // and Enter dismisses the message.
    const auto out = dir / "smart-unliquified.png";
    std::vector<std::string> dragged = started;
    dragged.insert(dragged.end(), {"--drag", segment(80, 75, 130, 75), "--key", "Enter", "--export", out.string()});
    const auto r = run(dragged);
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{"Convert to Smart Object"});
    EXPECT_EQ(test::differing_pixels(out, in), "0");
}

// A Bloat held still keeps working on the toolkit's frame clock: the same bytes on every
// run and on one processor, and unlike a single click's dab.
TEST_F(TransformSnapshot, AHeldBloatRepeatsTheSameDabsOnEveryRun) {
    const auto held = [&](const std::filesystem::path& out, const std::string& prefix) {
        const std::vector<std::string> args{in.string(), "--lang", "en", "--action", "layer.new.via_copy", "--then-action",
                                            "filter.liquify", "--key", "B", "--hold", at(100, 75), "--key", "Enter",
                                            "--export", out.string(), "--snapshot", (dir / "bloat-shot.png").string()};
        test::SnapshotShot r;
        r.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args, prefix);
        if (auto tree = parse_json<JsonValue>(r.run.out); tree) r.state = *tree;
        return r;
    };
    const auto a = dir / "bloat-a.png", b = dir / "bloat-b.png", one = dir / "bloat-one-cpu.png";
    const auto first = held(a, "");
    ASSERT_EQ(first.run.exit_code, 0) << first.run.err;
    EXPECT_EQ(test::strings_at(first.state, "undo"), (Names{"Layer Via Copy", "Liquify"}));
    ASSERT_EQ(held(b, "").run.exit_code, 0);
    EXPECT_EQ(test::read_text(a), test::read_text(b));
    if (test::tool_present("taskset", "util-linux")) {
        ASSERT_EQ(held(one, "taskset -c 0").run.exit_code, 0);
        EXPECT_EQ(test::read_text(a), test::read_text(one));
    }
    // A click without moving places one dab and commits one step.
    const auto click_out = dir / "bloat-click.png";
    const auto click = run({"--then-action", "filter.liquify", "--key", "B", "--click", at(100, 75), "--key", "Enter",
                            "--export", click_out.string()},
                           true);
    EXPECT_EQ(test::strings_at(click.state, "undo"), (Names{"Layer Via Copy", "Liquify"}));
    EXPECT_NE(test::read_text(click_out), test::read_text(a));
}

}  // namespace
}  // namespace orvane
