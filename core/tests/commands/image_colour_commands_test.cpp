// The colour operations as dialog commands: the resolved maps their rows pass on, and Sky
// Replacement's layers, ramp, sky colours and single history step.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/document_command_rows.h"
#include "image/sky_replacement.h"
#include "ops/dialog_command_runner.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

// Tests compare this whole list, not just its last entry, so a command that recorded a second step
// would fail as surely as one that recorded none.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

// Every test goes through run_dialog_command, which finds its command by id, so SetUp registers
// the rows before each test. That lets any test run alone or in any order, and it means the
// registration has to tolerate being repeated in one process.
class ImageColourCommands : public ::testing::Test {
protected:
    void SetUp() override { register_image_colour_commands(); }

    // A landscape: a sky-blue upper half over a dark green lower half, one active layer.
    static EditSession landscape(int32_t w = 64, int32_t h = 48) {
        Document doc = test::canvas(uint32_t(w), uint32_t(h));
        Layer layer = test::solid_layer(doc, "Photo", {0.1f, 0.3f, 0.1f, 1}, Rect{0, 0, w, h});
        // Integer halving puts the border between rows: with h = 48 rows 0 to 23 are sky and 24 to
        // 47 are ground. Tests that sample pixels rely on this split and stay well away from it.
        for (int32_t y = 0; y < h / 2; ++y)
            for (int32_t x = 0; x < w; ++x) layer.tiles()->write_pixel(x, y, {0.4f, 0.6f, 0.9f, 1});
        // The id is copied out first because the layer is moved into the document on the next
        // line.
        const LayerId id = layer.id;
        doc.layers.push_back(std::move(layer));
        EditSession s(std::move(doc));
        s.active_layer = id;
        return s;
    }
    // The replacement sky is expected last in the root list, which is the top of the stack. The
    // reference points into the session's layer vector, so it must not be kept across a command or
    // an undo that changes that vector.
    static const Layer& sky_layer(const EditSession& s) { return s.document.layers.back(); }
};

TEST_F(ImageColourCommands, ApplyImageBlendIsClampedToLuminosity) {
    // Luminosity of a grey source onto a colour keeps hue and takes the grey's luma.
    Document doc = test::canvas(1, 1);
    // The base has a luma of about 0.379 (0.2392 + 0.1174 + 0.0228) against the grey's 0.5, so the
    // luma check at the end can't pass if the blend leaves the base as it was.
    Layer base = test::solid_layer(doc, "Base", {0.8f, 0.2f, 0.2f, 1}, Rect{0, 0, 1, 1});
    Layer grey = test::solid_layer(doc, "Grey", {0.5f, 0.5f, 0.5f, 1}, Rect{0, 0, 1, 1});
    const LayerId base_id = base.id, grey_id = grey.id;
    doc.layers.push_back(std::move(base));
    doc.layers.push_back(std::move(grey));
    // The clone is made before the document is moved into b. Both sessions then hold the same
    // layer ids, so base_id and grey_id are good for either one.
    EditSession a(doc.clone()), b(std::move(doc));
    a.active_layer = b.active_layer = base_id;
    // Blend 30 must give exactly the pixel that blend 26 gives. Parameters are floats, so the
    // layer id travels as one too; the small ids of a fresh document survive that exactly.
    ASSERT_TRUE(run_dialog_command(a, "image.apply_image", {{"blend", 30}, {"source_id", float(grey_id.value)}}).ok());
    ASSERT_TRUE(run_dialog_command(b, "image.apply_image", {{"blend", 26}, {"source_id", float(grey_id.value)}}).ok());
    EXPECT_EQ(a.document.layers[0].tiles()->read_pixel(0, 0), b.document.layers[0].tiles()->read_pixel(0, 0));
    const Rgba got = a.document.layers[0].tiles()->read_pixel(0, 0);
    EXPECT_NEAR(0.299f * got.r + 0.587f * got.g + 0.114f * got.b, 0.5f, 0.01f);
    EXPECT_EQ(undo_names(a), std::vector<std::string>{"Apply Image"});
}

TEST_F(ImageColourCommands, MissingKeysResolveToTheDefaults) {
    // Match Color without "source": the correction without a source (flat colour kept).
    EditSession s = landscape(4, 4);
    // The pixel read next, (0, 3), lies in the green half: a height of 4 gives two sky rows, 0 and
    // 1, and two ground rows, 2 and 3.
    ASSERT_TRUE(run_dialog_command(s, "image.adjust.match_color", {}).ok());
    const Rgba px = s.document.layers[0].tiles()->read_pixel(0, 3);
    EXPECT_NEAR(px.g, 0.3f, 0.003f);
    // Calculations without channel keys: Gray of both; Multiply by default.
    ASSERT_TRUE(run_dialog_command(s, "image.calculations", {{"result", 1}}).ok());
    // The pixel is read again after Match Color, since Calculations works on whatever that command
    // left behind. Gray multiplied by Gray gives luma squared: for an unchanged sky pixel the luma
    // is about 0.574 and the selection value about 0.330.
    const Rgba top = s.document.layers[0].tiles()->read_pixel(0, 0);
    const float luma = 0.299f * top.r + 0.587f * top.g + 0.114f * top.b;
    EXPECT_NEAR(s.document.selection->read_value(0, 0), luma * luma, 1e-5f);
}

TEST_F(ImageColourCommands, SkyReplacementAddsOneMaskedSkyLayerAsOneStep) {
    EditSession s = landscape();
    // This copy is taken before the command so that the tiles can be compared later. Sharing all
    // tiles is a stronger demand than equal pixels: the photo must not have been rewritten, even
    // with the same values.
    const TileMap before = *s.document.layers[0].tiles();
    ASSERT_TRUE(run_dialog_command(s, "edit.sky_replacement", {{"lighting", 0}}).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Sky Replacement"});
    ASSERT_EQ(s.document.layers.size(), 2u);
    const Layer& sky = sky_layer(s);
    EXPECT_EQ(sky.props.name, "Sky");
    ASSERT_TRUE(sky.mask.has_value());
    EXPECT_EQ(sky.mask->layer->props.name, "Layer Mask");
    // With a default of 0 the sky stays hidden wherever the mask stores no pixels of its own.
    EXPECT_EQ(sky.mask->default_value, 0.f);
    EXPECT_EQ(*s.active_layer, sky.id);
    // Sky at the top, foreground at the bottom; the foreground untouched at lighting 0.
    EXPECT_FLOAT_EQ(sky.mask->layer->tiles()->read_pixel(10, 2).r, 1.f);
    EXPECT_FLOAT_EQ(sky.mask->layer->tiles()->read_pixel(10, 45).r, 0.f);
    EXPECT_TRUE(s.document.layers[0].tiles()->shares_all_tiles_with(before));
    // A single undo has to take away the layer together with its mask.
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers.size(), 1u);
}

TEST_F(ImageColourCommands, SkyReplacementIsTheSameOnEveryRunAndPoolSize) {
    auto run = [](size_t threads) {
        // The limit holds only while this object lives, so it must stay in scope until the command
        // has finished. It ends when the lambda returns, which keeps the first run's limit of 1
        // from holding back the second run. The 8 is an upper bound, not a promise of eight
        // threads.
        tbb::global_control pool(tbb::global_control::max_allowed_parallelism, threads);
        EditSession s = landscape(300, 200);
        // A lambda that returns a value can't use ASSERT_TRUE, which returns void on failure.
        EXPECT_TRUE(run_dialog_command(s, "edit.sky_replacement", {{"sky", 1}, {"fade", 60}}).ok());
        return s;
    };
    const EditSession a = run(1), b = run(8);
    // The steps of 7 and 5 sample 29 rows by 60 columns, 1740 points, instead of all 60000.
    // Equality is exact on purpose: a floating-point sum whose grouping depended on how the work
    // was split could differ in its last bits and would show up here.
    for (int32_t y = 0; y < 200; y += 7)
        for (int32_t x = 0; x < 300; x += 5) {
            EXPECT_EQ(sky_layer(a).tiles()->read_pixel(x, y), sky_layer(b).tiles()->read_pixel(x, y));
            EXPECT_EQ(sky_layer(a).mask->layer->tiles()->read_pixel(x, y),
                      sky_layer(b).mask->layer->tiles()->read_pixel(x, y));
            EXPECT_EQ(a.document.layers[0].tiles()->read_pixel(x, y), b.document.layers[0].tiles()->read_pixel(x, y));
        }
}

TEST_F(ImageColourCommands, TemperatureShiftsRedAndBlueAfterTheClamps) {
    EditSession cold = landscape(), warm = landscape();
    ASSERT_TRUE(run_dialog_command(cold, "edit.sky_replacement", {{"sky", 3}, {"lighting", 0}}).ok());
    ASSERT_TRUE(run_dialog_command(warm, "edit.sky_replacement", {{"sky", 3}, {"lighting", 0}, {"temperature", 100}}).ok());
    for (int32_t y = 0; y < 48; y += 3)
        for (int32_t x = 0; x < 64; x += 3) {
            const Rgba c = sky_layer(cold).tiles()->read_pixel(x, y), w = sky_layer(warm).tiles()->read_pixel(x, y);
            // The shift of 0.12 is applied to the finished colour of the cold sky and then limited
            // again. The order is visible: a blue of 1.1 clamped first ends at 1 - 0.12 = 0.88,
            // whereas shifting first would give 0.98. Green and alpha must not move.
            EXPECT_FLOAT_EQ(w.r, std::min(c.r + 0.12f, 1.f));
            EXPECT_FLOAT_EQ(w.g, c.g);
            EXPECT_FLOAT_EQ(w.b, std::max(c.b - 0.12f, 0.f));
            EXPECT_EQ(w.a, 1.f);
        }
}

TEST_F(ImageColourCommands, ForegroundLightingMovesOpaqueForegroundTowardTheSkyMean) {
    EditSession s = landscape();
    ASSERT_TRUE(run_dialog_command(s, "edit.sky_replacement", {{"fade", 0}, {"lighting", 100}}).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Sky Replacement"});
    // The mean is taken over every pixel of the sky layer, including those its mask hides behind
    // the ground. Sums are kept in double so that adding 3072 values doesn't use up the tolerance
    // below.
    double sum[3] = {0, 0, 0};
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const Rgba p = sky_layer(s).tiles()->read_pixel(x, y);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
        }
    const float luma = 0.299f * 0.1f + 0.587f * 0.3f + 0.114f * 0.1f;
    const Rgba lit = s.document.layers[0].tiles()->read_pixel(5, 47);
    // The target is 1.6 times the pixel's own luma times the sky mean, and full lighting goes 35 %
    // of the way there. With luma 0.2174 and a mean red of 0.5 the target is about 0.174, so red
    // goes from 0.1 to about 0.126.
    EXPECT_NEAR(lit.r, 0.1f + 0.35f * (1.6f * luma * float(sum[0] / (64 * 48)) - 0.1f), 1e-4f);
    EXPECT_NEAR(lit.g, 0.3f + 0.35f * (1.6f * luma * float(sum[1] / (64 * 48)) - 0.3f), 1e-4f);
    // The sky part (mask 1) keeps its colour.
    EXPECT_EQ(s.document.layers[0].tiles()->read_pixel(5, 2), (Rgba{0.4f, 0.6f, 0.9f, 1}));
}

TEST_F(ImageColourCommands, NoSkyRecordsNothing) {
    Document doc = test::canvas(16, 16);
    doc.layers.push_back(test::solid_layer(doc, "Dark", {0.05f, 0.05f, 0.05f, 1}, Rect{0, 0, 16, 16}));
    EditSession s(std::move(doc));
    // Detection must fail before anything is inserted, so the error leaves both the history and
    // the layer list as they were.
    const Status st = run_dialog_command(s, "edit.sky_replacement", {});
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "no sky found along the top of the image");
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_EQ(s.document.layers.size(), 1u);
}

// Whole-canvas buffers past the dense-buffer limit are refused before anything is
// allocated or recorded.
TEST_F(ImageColourCommands, DocumentSizedBuffersPastTheLimitAreRefused) {
    struct Case {
        const char* id;
        ParamMap params;
    };
    for (const Case& c : {Case{"image.apply_image", {}}, Case{"image.calculations", {}},
                          Case{"image.adjust.match_color", {{"source", 0}}}, Case{"edit.sky_replacement", {}},
                          Case{"filter.neural", {{"filter", 3}}}, Case{"edit.auto_blend", {{"method", 1}}}}) {
        SCOPED_TRACE(c.id);
        // 40000 by 40000 is 1.6 billion pixels, so one float per pixel would already take 6.4 GB.
        // The layers hold only 4 by 4 pixels, which keeps the test cheap and shows that the limit
        // goes by the canvas, not by the painted area.
        Document doc = test::canvas(40000, 40000);
        Layer one = test::solid_layer(doc, "One", {0.4f, 0.6f, 0.9f, 1}, Rect{0, 0, 4, 4});
        Layer two = test::solid_layer(doc, "Two", {0.4f, 0.6f, 0.9f, 1}, Rect{0, 0, 4, 4});
        const LayerId one_id = one.id, two_id = two.id;
        doc.layers.push_back(std::move(one));
        doc.layers.push_back(std::move(two));
        EditSession s(std::move(doc));
        s.active_layer = two_id;
        s.selected_layers = {one_id, two_id};
        const Status st = run_dialog_command(s, c.id, c.params);
        ASSERT_FALSE(st.ok());
        // The exact message matters: a command that failed for some other reason, such as a bad
        // parameter, must not count as refused for size.
        EXPECT_EQ(st.error().text(), "the area is too large to process");
        EXPECT_TRUE(s.history.undo_list().empty());
        EXPECT_EQ(s.document.layers.size(), 2u);
    }
}

TEST(SkyRamp, FadeShiftAndHorizonRules) {
    const SkyEdgeRamp plain = sky_edge_ramp(0, 0);
    EXPECT_FLOAT_EQ(plain.width, 0.04f);
    // The ramp is centred on 0.5, so without fade or shift it runs from 0.48 to 0.52.
    EXPECT_FLOAT_EQ(plain.low + plain.width / 2, 0.5f);
    EXPECT_EQ(sky_fade_radius(0, 4000), 0);
    // For an image size of 4000, full fade gives a radius of 80, or 2 % of it.
    EXPECT_EQ(sky_fade_radius(100, 4000), 80);
    EXPECT_FLOAT_EQ(sky_edge_ramp(100, 0).width, 0.9f);
    // A shift of 100 either way moves the middle of the ramp by 0.4. A positive shift lowers it to
    // 0.1, so weaker mask values already count as sky; a negative one raises it to 0.9.
    const SkyEdgeRamp wide = sky_edge_ramp(0, 100), narrow = sky_edge_ramp(0, -100);
    EXPECT_NEAR(wide.low + wide.width / 2, 0.1f, 1e-6f);
    EXPECT_NEAR(narrow.low + narrow.width / 2, 0.9f, 1e-6f);
    std::vector<float> mask(6 * 10, 0.5f);
    // A value of exactly 0.5 doesn't count as sky. With nothing above it the result falls back to
    // half the height, 10 / 2 = 5.
    EXPECT_EQ(sky_horizon_row(mask, 6, 10), 5);
    // The index is row 7, column 2 of a mask 6 wide. One value above 0.5 is enough to make its row
    // the horizon.
    mask[6 * 7 + 2] = 0.6f;
    EXPECT_EQ(sky_horizon_row(mask, 6, 10), 7);
    // Half of a height of 1 would round down to 0, yet the result must still be 1.
    EXPECT_EQ(sky_horizon_row(std::vector<float>(3, 0.f), 3, 1), 1);
}

}  // namespace
}  // namespace orvane
