// The colour-mode, profile, scale, Trap and matting commands as the runners serve them:
// the pixels they leave, the information map and the history.
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "io/core_file_services.h"
#include "io/flat/image_decode.h"
#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "io/raster_export.h"
#include "ops/dialog_command_runner.h"
#include "support/file_bytes.h"
#include "support/layer_commands_fixture.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using Kind = CommandOutcome::Kind;
using test::canvas;
using test::solid_layer;
using test::undo_names;

// Clamps first, so a value outside 0 to 1 cannot wrap in the cast, then rounds to the nearest
// byte: 0.5 is 127.5 and becomes 128.
uint8_t byte_of(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The fields are int and not uint8_t because a stream prints uint8_t as a character, and because
// the tests fill them from int values, which braces would refuse to narrow.
struct Bytes {
    int r, g, b, a;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};
// GoogleTest prints a mismatch through this operator, which it finds because it stands in the same
// namespace as the type.
std::ostream& operator<<(std::ostream& os, const Bytes& b) {
    return os << "(" << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}
Bytes bytes_of(const Rgba& p) { return {byte_of(p.r), byte_of(p.g), byte_of(p.b), byte_of(p.a)}; }

class ColourModeCommands : public ::testing::Test {
protected:
    // The rows alone: start_core keeps the first services it is given, which another
    // test of this program checks.
    void SetUp() override {
        // SetUp runs before each test of the fixture, so these registrations are repeated in one
        // process and have to bear that.
        register_image_mode_commands();
        register_colour_mode_commands();
    }

    // The 6 × 1 row: red, green, blue, white, black, grey 128 at alpha 128.
    static EditSession six_colours() {
        // The last pixel is the only one that is not opaque. It shows whether a command keeps
        // alpha or flattens the image over white.
        Document doc = canvas(6, 1);
        Layer layer = doc.new_raster_layer("Layer 1");
        const float g = 128.f / 255.f;
        const std::vector<Rgba> row = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {g, g, g, g}};
        for (int32_t x = 0; x < 6; ++x) layer.tiles()->write_pixel(x, 0, row[size_t(x)]);
        doc.layers.push_back(std::move(layer));
        return EditSession(std::move(doc));
    }
    // Returns a reference into the session, so a test that needs the pixels from before a command
    // copies them into a TileMap of its own. The bottom layer must exist and have tiles.
    static const TileMap& bottom_tiles(const EditSession& s) { return *s.document.layers.front().tiles(); }
    static Bytes at(const EditSession& s, int32_t x, int32_t y = 0) {
        return bytes_of(bottom_tiles(s).read_pixel(x, y));
    }
    // An empty map makes the command use its own defaults, which several tests rely on.
    static Status dialog(EditSession& s, const char* id, ParamMap params = {}) {
        return run_dialog_command(s, id, params);
    }
};

TEST_F(ColourModeCommands, GrayscaleGreysEveryPixelAndRecordsTheMode) {
    EditSession s = six_colours();
    ASSERT_EQ(run_document_command(s, "image.mode.grayscale", {}).kind, Kind::Done);
    // These are not the greys of the luma weights 0.299, 0.587 and 0.114, which would give 76, 150
    // and 29 for the first three. Neutral pixels keep their value, and so does alpha.
    const std::vector<int> expected = {130, 220, 70, 255, 0, 128};
    for (int32_t x = 0; x < 6; ++x) {
        const Bytes b = at(s, x);
        EXPECT_EQ(b.r, expected[size_t(x)]) << x;
        EXPECT_EQ(b.g, b.r);
        EXPECT_EQ(b.b, b.r);
        EXPECT_EQ(b.a, x == 5 ? 128 : 255);
    }
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Grayscale"});
    EXPECT_EQ(s.document.info.at("mode"), "Grayscale");
    ASSERT_TRUE(s.undo().ok());
    // The mode belongs to the same step as the pixels. Undo removes the key altogether, since
    // there was none before.
    EXPECT_FALSE(s.document.info.contains("mode"));
    EXPECT_EQ(at(s, 0), (Bytes{255, 0, 0, 255}));
}

TEST_F(ColourModeCommands, CmykPrintsThroughThePressAndSkipsAdjustmentLayers) {
    EditSession s = six_colours();
    // This layer has a red pixel of its own, which would turn into (230, 15, 0) like the bottom
    // layer's if the command did not pass over adjustment layers.
    Layer adjustment = solid_layer(s.document, "Invert", {1, 0, 0, 1}, {0, 0, 1, 1});
    adjustment.adjustment = Adjustment{};
    s.document.layers.push_back(adjustment);
    ASSERT_EQ(run_document_command(s, "image.mode.cmyk", {}).kind, Kind::Done);
    EXPECT_EQ(at(s, 0), (Bytes{230, 15, 0, 255}));
    // White and black both move, to (245, 245, 240) and (9, 2, 0), so not even neutral colours
    // come through this conversion unchanged.
    EXPECT_EQ(at(s, 3), (Bytes{245, 245, 240, 255}));
    EXPECT_EQ(at(s, 4), (Bytes{9, 2, 0, 255}));
    EXPECT_EQ(bytes_of(s.document.layers.back().tiles()->read_pixel(0, 0)), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(s.document.info.at("mode"), "CMYK");
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"CMYK Color"});
}

TEST_F(ColourModeCommands, LabRecordsOnlyTheModeAndRgbRemovesIt) {
    EditSession s = six_colours();
    // A copy and not a reference, because it is compared after the command has run.
    const TileMap before = bottom_tiles(s);
    // A document without a mode counts as RGB already, so the command succeeds but records no
    // step.
    ASSERT_EQ(run_document_command(s, "image.mode.rgb", {}).kind, Kind::Done);
    EXPECT_TRUE(undo_names(s).empty());
    ASSERT_EQ(run_document_command(s, "image.mode.lab", {}).kind, Kind::Done);
    EXPECT_EQ(s.document.info.at("mode"), "Lab");
    // Switching to Lab writes the mode and leaves the pixels as they are, so returning to RGB
    // needs no conversion back.
    EXPECT_TRUE(testing::same_pixels(bottom_tiles(s), before));
    ASSERT_EQ(run_document_command(s, "image.mode.rgb", {}).kind, Kind::Done);
    EXPECT_FALSE(s.document.info.contains("mode"));
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Lab Color", "RGB Color"}));
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.info.at("mode"), "Lab");
}

TEST_F(ColourModeCommands, MultichannelSplitsTheFlattenedImageIntoChannelLayers) {
    EditSession s = six_colours();
    // The mode is written directly, outside the history, so that undo has an earlier value to
    // restore and not just a key to remove.
    s.document.info["mode"] = "Grayscale";
    ASSERT_EQ(run_document_command(s, "image.mode.multichannel", {}).kind, Kind::Done);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Multichannel"});
    EXPECT_EQ(test::names_of(s.document.layers), (std::vector<std::string>{"Red", "Green", "Blue"}));
    // The bottom layer is Normal and the two above it add their light, so the three single-channel
    // layers sum to the flattened image.
    EXPECT_EQ(s.document.layers[0].props.blend_mode, BlendMode::Normal);
    EXPECT_EQ(s.document.layers[1].props.blend_mode, BlendMode::LinearDodge);
    EXPECT_EQ(s.document.layers[2].props.blend_mode, BlendMode::LinearDodge);
    EXPECT_EQ(s.document.info.at("mode"), "Multichannel");
    // The red channel alone in the Red layer, opaque over white where it was half clear.
    EXPECT_EQ(bytes_of(s.document.layers[0].tiles()->read_pixel(0, 0)), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(bytes_of(s.document.layers[1].tiles()->read_pixel(1, 0)), (Bytes{0, 255, 0, 255}));
    // Grey 128 at alpha 128 over white is 128 × 0.502 + 255 × 0.498 = 191, and the Blue layer
    // keeps that in blue alone.
    EXPECT_EQ(bytes_of(s.document.layers[2].tiles()->read_pixel(5, 0)), (Bytes{0, 0, 191, 255}));
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(test::names_of(s.document.layers), std::vector<std::string>{"Layer 1"});
    EXPECT_EQ(s.document.info.at("mode"), "Grayscale");
}

TEST_F(ColourModeCommands, BitmapDuotoneAndIndexedAreOneOpaqueStepWithoutAMode) {
    for (const char* id : {"image.mode.bitmap", "image.mode.duotone", "image.mode.indexed"}) {
        EditSession s = six_colours();
        // No parameters are given, so each of the three has to work from its defaults.
        ASSERT_TRUE(dialog(s, id).ok()) << id;
        ASSERT_EQ(undo_names(s).size(), 1u) << id;
        EXPECT_FALSE(s.document.info.contains("mode")) << id;
        // This includes pixel 5, which started at alpha 128: the image is flattened before it is
        // reduced.
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(at(s, x).a, 255) << id;
        ASSERT_TRUE(s.undo().ok());
        EXPECT_EQ(test::names_of(s.document.layers), std::vector<std::string>{"Layer 1"}) << id;
    }
    EditSession s = six_colours();
    ASSERT_TRUE(dialog(s, "image.mode.indexed").ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Indexed Color"});
}

// One opaque layer with the same value in all channels, so that its luma is v but for rounding.
EditSession grey_canvas(uint32_t w, uint32_t h, float v) {
    Document doc = canvas(w, h);
    doc.layers.push_back(solid_layer(doc, "Layer 1", {v, v, v, 1.f}, {0, 0, int32_t(w), int32_t(h)}));
    return EditSession(std::move(doc));
}

TEST_F(ColourModeCommands, BitmapThresholdAndPatternFollowTheirRules) {
    // Threshold 255 keeps only pure white.
    EditSession s = six_colours();
    // Pixel 5 is flattened over white to about 191 first, which is still below 255 and so goes
    // black.
    ASSERT_TRUE(dialog(s, "image.mode.bitmap", {{"method", 0}, {"threshold", 255}}).ok());
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(at(s, x).r, x == 3 ? 255 : 0) << x;
    // Flat grey at luma exactly 0.5 dithers white where the matrix entry is at most 7.
    EditSession g = grey_canvas(8, 8, 0.5f);
    ASSERT_TRUE(dialog(g, "image.mode.bitmap", {{"method", 1}}).ok());
    // The matrix repeats every 4 pixels both ways. At (0, 0) the entry is 0, which gives white; at
    // (1, 0) it is 8, which gives black. Entries 0 to 7 are half of the 16, so half of the area is
    // white.
    const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(at(g, x, y).r, m[y % 4][x % 4] <= 7 ? 255 : 0) << x << "," << y;
}

TEST_F(ColourModeCommands, DiffusionOfAOnePixelColumnOnlyGoesDown) {
    // 0.3 + 5/16 of the error each row: the column alternates by the carried error only.
    EditSession s = grey_canvas(1, 6, 0.3f);
    ASSERT_TRUE(dialog(s, "image.mode.bitmap", {}).ok());
    float carried = 0.f;
    // The luma is summed from three products instead of written as 0.3, so that its float rounding
    // follows the weighted sum.
    const float luma = 0.299f * 0.3f + 0.587f * 0.3f + 0.114f * 0.3f;
    for (int32_t y = 0; y < 6; ++y) {
        const float v = luma + carried;
        const bool white = v >= 0.5f;
        EXPECT_EQ(at(s, 0, y).r, white ? 255 : 0) << y;
        // After black the error is the value itself, after white the value less 1. From 0.3 the
        // rows go 0.3, 0.394, 0.423 and on towards 0.3 / (1 - 5/16) = 0.436, which stays below
        // 0.5, so the six rows come out black.
        carried = (5.f / 16.f) * (white ? v - 1.f : v);
    }
}

TEST_F(ColourModeCommands, DuotoneInksAndContrast) {
    const float g = 128.f / 255.f;
    struct Case {
        ParamMap params;
        float grey;
        Bytes expected;
    };
    // With the default inks black becomes the dark ink mix (8, 5, 3) and not pure black, while
    // white stays white. The lowest contrast here moves the middle grey by one level of green, so
    // the comparison has to be exact.
    const std::vector<Case> cases = {
        {{}, g, {111, 90, 65, 255}},
        {{}, 0.f, {8, 5, 3, 255}},
        {{}, 1.f, {255, 255, 255, 255}},
        {{{"contrast", -100}}, g, {111, 89, 65, 255}},
    };
    for (const Case& c : cases) {
        EditSession s = grey_canvas(2, 2, c.grey);
        ASSERT_TRUE(dialog(s, "image.mode.duotone", c.params).ok());
        EXPECT_EQ(at(s, 1, 1), c.expected) << c.grey;
    }
    // Inks 4 are the foreground and background; black maps to the foreground at t = 0.
    EditSession fb = grey_canvas(1, 1, 0.f);
    // Only the foreground is set: a black pixel sits at the foreground end of the ramp, so the
    // background has no part in the result.
    fb.foreground = {0.2f, 0.4f, 0.6f};
    ASSERT_TRUE(dialog(fb, "image.mode.duotone", {{"inks", 4}}).ok());
    EXPECT_EQ(at(fb, 0), bytes_of({0.2f, 0.4f, 0.6f, 1.f}));
}

TEST_F(ColourModeCommands, IndexedPalettes) {
    // Counts exact float colours and ignores alpha. That works because each output pixel should be
    // a palette entry bit for bit; the slightest deviation would count as another colour.
    const auto distinct = [](const EditSession& s, uint32_t w, uint32_t h) {
        std::map<std::tuple<float, float, float>, int> seen;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const Rgba p = bottom_tiles(s).read_pixel(int32_t(x), int32_t(y));
                seen[{p.r, p.g, p.b}]++;
            }
        return seen.size();
    };
    // A gradient that reaches every corner of the cube at 2 colours uses its 8 entries.
    Document doc = canvas(64, 64);
    Layer layer = doc.new_raster_layer("Layer 1");
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            layer.tiles()->write_pixel(x, y, {float(x) / 63.f, float(y) / 63.f, float((x * 7 + y) % 64) / 63.f, 1.f});
    doc.layers.push_back(std::move(layer));
    // Each session gets its own clone, so one conversion does not become the input of the next.
    EditSession uniform(doc.clone());
    // Two levels for each of three channels make 2 × 2 × 2 = 8 entries, and dithering is off.
    ASSERT_TRUE(dialog(uniform, "image.mode.indexed", {{"palette", 1}, {"colors", 2}, {"dither", 0}}).ok());
    EXPECT_EQ(distinct(uniform, 64, 64), 8u);
    EditSession web(doc.clone());
    ASSERT_TRUE(dialog(web, "image.mode.indexed", {{"palette", 2}, {"colors", 2}}).ok());
    // The limit is 6 × 6 × 6 = 216. More than 8 colours show that the "colors" value of 2 does not
    // restrict this palette.
    EXPECT_LE(distinct(web, 64, 64), 216u);
    EXPECT_GT(distinct(web, 64, 64), 8u);
    EditSession one = grey_canvas(40, 30, 0.4f);
    ASSERT_TRUE(dialog(one, "image.mode.indexed", {}).ok());
    // The palette holds the picture's one colour exactly, so there is no error to spread and no
    // second colour appears.
    EXPECT_EQ(distinct(one, 40, 30), 1u);
    EXPECT_EQ(at(one, 5, 5), bytes_of({0.4f, 0.4f, 0.4f, 1.f}));
}

TEST_F(ColourModeCommands, ProfilesAreRecordedAndConverted) {
    EditSession s = six_colours();
    // The space the document already has: nothing.
    ASSERT_TRUE(dialog(s, "edit.convert_profile", {{"profile", 0}}).ok());
    EXPECT_TRUE(undo_names(s).empty());
    ASSERT_TRUE(dialog(s, "edit.convert_profile", {{"profile", 5}}).ok());
    EXPECT_EQ(s.document.info.at("profile"), "ProPhoto RGB");
    // Converting rewrites the pixels for the new space: pure red is no longer (255, 0, 0) there.
    EXPECT_NE(at(s, 0), (Bytes{255, 0, 0, 255}));
    ASSERT_TRUE(dialog(s, "edit.convert_profile", {{"profile", 0}}).ok());
    // Space 0 is stored as a missing key, the same state a new document has.
    EXPECT_FALSE(s.document.info.contains("profile"));
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Convert to Profile", "Convert to Profile"}));
    // Assign: recorded even when nothing changes; 7 is the last space.
    ASSERT_TRUE(dialog(s, "edit.assign_profile", {{"profile", 0}}).ok());
    EXPECT_EQ(undo_names(s).back(), "Assign Profile");
    EXPECT_EQ(undo_names(s).size(), 3u);
    // An unrelated key, put in by hand, that has to survive both undo and redo of the profile
    // step.
    s.document.info["keep"] = "me";
    ASSERT_TRUE(dialog(s, "edit.assign_profile", {{"profile", 7}}).ok());
    // Assign gives for 7 the name that Convert gave for 5, so an index from one dialog cannot be
    // carried over to the other.
    EXPECT_EQ(s.document.info.at("profile"), "ProPhoto RGB");
    // The whole map is kept, so that redo is checked for every key and not just for the profile.
    const auto after = s.document.info;
    ASSERT_TRUE(s.undo().ok());
    EXPECT_FALSE(s.document.info.contains("profile"));
    EXPECT_TRUE(s.document.info.contains("keep"));
    ASSERT_TRUE(s.redo().ok());
    EXPECT_EQ(s.document.info, after);
}

TEST_F(ColourModeCommands, AnAssignedProfileTravelsWithTheExport) {
    // The export and the decoding below go through the file services, which the fixture does not
    // install.
    install_core_file_services();
    EditSession s = six_colours();
    ASSERT_TRUE(dialog(s, "edit.assign_profile", {{"profile", 7}}).ok());
    test::TempDir dir;
    ASSERT_TRUE(export_document_default(s.document, dir.file("out.png")).ok());
    auto decoded = decode_image_file(dir.file("out.png"));
    ASSERT_TRUE(decoded.ok());
    ASSERT_TRUE(decoded->icc_profile.has_value());
    // The space is recognised from the ICC bytes in the file, so the test shows that the right
    // profile was embedded and not merely that one was.
    EXPECT_EQ(recognize_working_space(*decoded->icc_profile), WorkingSpace::ProPhotoRgb);
}

TEST_F(ColourModeCommands, MeasurementScaleWords) {
    EditSession s = six_colours();
    ASSERT_TRUE(dialog(s, "image.analysis.set_scale", {}).ok());
    // The stored text is pixels, length and unit name, separated by spaces.
    EXPECT_EQ(s.document.info.at("scale"), "72 1 Inches");
    // 2.54f is not exactly 2.54 in binary, yet the text has to read "2.54" without trailing
    // digits.
    ASSERT_TRUE(dialog(s, "image.analysis.set_scale", {{"pixels", 2.54f}, {"length", 1}, {"units", 2}}).ok());
    EXPECT_EQ(s.document.info.at("scale"), "2.54 1 Centimeters");
    ASSERT_TRUE(dialog(s, "image.analysis.set_scale", {{"pixels", 10}, {"length", 0.001f}, {"units", 5}}).ok());
    EXPECT_EQ(s.document.info.at("scale"), "10 0.001 Picas");
    // Unit 0 takes the scale away: the key goes, but the change is still a step, which makes the
    // fourth entry below.
    ASSERT_TRUE(dialog(s, "image.analysis.set_scale", {{"units", 0}}).ok());
    EXPECT_FALSE(s.document.info.contains("scale"));
    EXPECT_EQ(undo_names(s), std::vector<std::string>(4, "Set Measurement Scale"));
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.info.at("scale"), "10 0.001 Picas");
}

TEST_F(ColourModeCommands, MattingRemovesMattesThroughTheRunner) {
    // Un-matting divides by alpha. On black, 100 × 255 / 128 = 199. On white the distance to white
    // is divided instead: 255 - 55 × 255 / 128 = 145. Alpha stays 128.
    const float g100 = 100.f / 255.f, g200 = 200.f / 255.f, a = 128.f / 255.f;
    struct Case {
        const char* id;
        float grey;
        int expected;
        const char* label;
    };
    for (const Case& c : {Case{"layer.matting.remove_black", g100, 199, "Remove Black Matte"},
                          Case{"layer.matting.remove_white", g200, 145, "Remove White Matte"}}) {
        Document doc = canvas(3, 3);
        doc.layers.push_back(solid_layer(doc, "Layer 1", {c.grey, c.grey, c.grey, a}, {0, 0, 3, 3}));
        EditSession s(std::move(doc));
        ASSERT_EQ(run_document_command(s, c.id, {}).kind, Kind::Done) << c.id;
        EXPECT_EQ(at(s, 1, 1), (Bytes{c.expected, c.expected, c.expected, 128})) << c.id;
        EXPECT_EQ(undo_names(s), std::vector<std::string>{c.label});
    }
    // An empty layer records nothing.
    Document doc = canvas(3, 3);
    doc.layers.push_back(doc.new_raster_layer("Empty"));
    EditSession empty(std::move(doc));
    // The command reports success although there is nothing to change, and leaves out the undo
    // entry.
    ASSERT_EQ(run_document_command(empty, "layer.matting.decontaminate", {}).kind, Kind::Done);
    EXPECT_TRUE(undo_names(empty).empty());
}

TEST_F(ColourModeCommands, DefringeWithTheMaskActiveWorksOnItsOwner) {
    Document doc = canvas(4, 1);
    Layer layer = solid_layer(doc, "Layer 1", {1, 0, 0, 1}, {0, 0, 1, 1});
    // The half-clear blue pixel is the fringe, and the opaque red one beside it supplies the
    // colour it should take.
    layer.tiles()->write_pixel(1, 0, {0, 0, 1, 0.5f});
    Layer mask = solid_layer(doc, "Mask", {1, 1, 1, 1}, {0, 0, 4, 1});
    const LayerId mask_id = mask.id;
    layer.mask = LayerMask(std::move(mask), 1.f);
    doc.layers.push_back(std::move(layer));
    EditSession s(std::move(doc));
    // The command has to go from the mask's id to the layer that owns it; the mask itself holds
    // nothing to defringe.
    s.active_layer = mask_id;
    ASSERT_TRUE(dialog(s, "layer.matting.defringe").ok());
    // The colour comes from the opaque neighbour and the alpha stays 0.5, so the shape of the edge
    // is kept.
    EXPECT_EQ(bottom_tiles(s).read_pixel(1, 0), (Rgba{1, 0, 0, 0.5f}));
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Defringe"});
}

TEST_F(ColourModeCommands, TrapSpreadsLightIntoDarkAtItsEdge) {
    Document doc = canvas(12, 12);
    Layer layer = solid_layer(doc, "Layer 1", {1, 1, 1, 1}, {0, 0, 12, 12});
    // A black square over columns and rows 3 to 8 in a white field.
    for (int32_t y = 3; y < 9; ++y)
        for (int32_t x = 3; x < 9; ++x) layer.tiles()->write_pixel(x, y, {0, 0, 0, 1});
    doc.layers.push_back(std::move(layer));
    EditSession s(std::move(doc));
    ASSERT_TRUE(dialog(s, "image.trap", {{"width", 1}}).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Trap"});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const bool black = x >= 3 && x < 9 && y >= 3 && y < 9;
            // A width of 1 reaches the outermost black pixels only. They take the mean of black
            // and white, 127.5, which rounds to 128; the white side and the inner black stay as
            // they were.
            const bool ring = black && (x == 3 || x == 8 || y == 3 || y == 8);
            const int v = !black ? 255 : (ring ? 128 : 0);
            EXPECT_EQ(at(s, x, y), (Bytes{v, v, v, 255})) << x << "," << y;
        }
    // Light at alpha 0.5 exactly spreads nothing; an empty layer is refused.
    Document half = canvas(4, 1);
    Layer l = solid_layer(half, "Layer 1", {0, 0, 0, 1}, {0, 0, 2, 1});
    // This pixel touches the black one at column 1, which would lighten if alpha 0.5 counted as
    // solid.
    l.tiles()->write_pixel(2, 0, {1, 1, 1, 0.5f});
    half.layers.push_back(std::move(l));
    EditSession h(std::move(half));
    const TileMap before = bottom_tiles(h);
    ASSERT_TRUE(dialog(h, "image.trap").ok());
    EXPECT_TRUE(testing::same_pixels(bottom_tiles(h), before));
    Document none = canvas(4, 1);
    none.layers.push_back(none.new_raster_layer("Empty"));
    EditSession e(std::move(none));
    // Trap returns an error for an empty layer, where the matting command tested above reports
    // success.
    const Status refused = dialog(e, "image.trap");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "layer is empty");
}

// The conversion into sRGB against lcms2's transicc through the profile we export for
// the source space, on colours inside the sRGB gamut.
TEST_F(ColourModeCommands, ConvertToProfileAgreesWithTransicc) {
    ORVANE_REQUIRE_PEER(test::tool_present("transicc", "liblcms2-utils"));
    const std::vector<std::array<int, 3>> colours = {{128, 100, 80}, {110, 125, 118}, {200, 180, 170}, {40, 40, 40}};
    for (const WorkingSpace ws : {WorkingSpace::DisplayP3, WorkingSpace::AdobeRgb, WorkingSpace::ProPhotoRgb}) {
        // Names the space in a failure message, since the checks below run once for each of the
        // three.
        SCOPED_TRACE(std::string(working_space_name(ws)));
        test::TempDir dir;
        const std::vector<uint8_t> profile = build_rgb_icc_profile(ws);
        test::write_bytes(dir.file("space.icc"), profile);
        Document doc = canvas(uint32_t(colours.size()), 1);
        Layer layer = doc.new_raster_layer("Layer 1");
        std::string input;
        for (size_t i = 0; i < colours.size(); ++i) {
            const auto& c = colours[i];
            layer.tiles()->write_pixel(int32_t(i), 0, {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1.f});
            // The peer gets the same 8-bit numbers that were written to the layer, one colour to a
            // line, so its answers come back in pixel order.
            input += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
        }
        doc.layers.push_back(std::move(layer));
        // The converted document also holds an adjustment layer, whose grey has to come through
        // untouched.
        Layer adjustment = solid_layer(doc, "Adjustment", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1});
        adjustment.adjustment = Adjustment{};
        doc.layers.push_back(adjustment);
        // Written directly into the map, this tells the command which space to convert from; the
        // pixels are already meant in it.
        doc.info["profile"] = std::string(working_space_name(ws));
        EditSession s(std::move(doc));
        ASSERT_TRUE(dialog(s, "edit.convert_profile", {{"profile", 0}}).ok());
        EXPECT_FALSE(s.document.info.contains("profile"));
        EXPECT_EQ(s.document.layers.back().tiles()->read_pixel(0, 0), (Rgba{0.5f, 0.5f, 0.5f, 1}));
        test::ToolOptions options;
        options.input = input;
        // "*sRGB" is the built-in profile of lcms2, intent 1 is relative colorimetric, and -n cuts
        // the output down to bare numbers that the stream below can read.
        const auto r = test::run_tool({"transicc", "-i", dir.file("space.icc").string(), "-o", "*sRGB", "-t", "1", "-n"},
                                      options);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        std::istringstream peer(r.out);
        for (size_t i = 0; i < colours.size(); ++i) {
            const Rgba p = bottom_tiles(s).read_pixel(int32_t(i), 0);
            for (const float ours : {p.r, p.g, p.b}) {
                float theirs = 0.f;
                ASSERT_TRUE(peer >> theirs) << r.out;
                // A difference of one 8-bit level is allowed, because the two sides calculate and
                // round separately.
                EXPECT_NEAR(ours * 255.f, theirs, 1.f) << i;
            }
        }
    }
}

// Each command's result at one thread and on the whole pool, bit for bit.
TEST_F(ColourModeCommands, EveryConversionIsTheSameAtAnyPoolSize) {
    Document doc = canvas(700, 300);
    Layer layer = doc.new_raster_layer("Layer 1");
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 700; ++x) {
            // Blocks of 7 × 5 pixels: those where x / 7 + y / 5 is a multiple of 4 get alpha 0.4,
            // the rest are opaque. This gives the matting commands translucent edges across the
            // whole picture.
            const float a = ((x / 7 + y / 5) % 4 == 0) ? 0.4f : 1.f;
            layer.tiles()->write_pixel(x, y, {float(x % 97) / 96.f, float(y % 61) / 60.f, float((x + y) % 41) / 40.f, a});
        }
    doc.layers.push_back(std::move(layer));
    // Turns the runner's outcome into a Status, so that both kinds of command fit into one list.
    // The lambda keeps only the pointer, which is enough because the ids are string literals.
    const auto command = [](const char* id) {
        return [id](EditSession& s) -> Status {
            const CommandOutcome outcome = run_document_command(s, id, {});
            if (outcome.kind == Kind::Done) return {};
            return CoreError::message(outcome.error_message);
        };
    };
    const std::vector<std::function<Status(EditSession&)>> runs = {
        command("image.mode.grayscale"),
        command("image.mode.cmyk"),
        command("image.mode.multichannel"),
        command("layer.matting.decontaminate"),
        command("layer.matting.remove_black"),
        command("layer.matting.remove_white"),
        [](EditSession& s) { return run_dialog_command(s, "layer.matting.defringe", {{"width", 6}}); },
        [](EditSession& s) { return run_dialog_command(s, "edit.convert_profile", {{"profile", 1}}); },
        [](EditSession& s) { return run_dialog_command(s, "image.mode.bitmap", {}); },
        [](EditSession& s) { return run_dialog_command(s, "image.mode.indexed", {}); },
        [](EditSession& s) { return run_dialog_command(s, "image.mode.duotone", {}); },
        [](EditSession& s) { return run_dialog_command(s, "image.trap", {{"width", 4}}); },
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        // This run comes before the limit below exists, so it may use every thread.
        EditSession all(doc.clone());
        ASSERT_TRUE(runs[i](all).ok()) << i;
        EditSession one(doc.clone());
        {
            // The limit lasts as long as this object does, and the braces end it before the
            // comparison.
            tbb::global_control one_thread(tbb::global_control::max_allowed_parallelism, 1);
            ASSERT_TRUE(runs[i](one).ok()) << i;
        }
        // The counts must match before the loop indexes both lists, since Multichannel turns the
        // one layer into three.
        ASSERT_EQ(all.document.layers.size(), one.document.layers.size()) << i;
        for (size_t k = 0; k < all.document.layers.size(); ++k)
            EXPECT_TRUE(testing::same_pixels(*all.document.layers[k].tiles(), *one.document.layers[k].tiles())) << i;
    }
}

}  // namespace
}  // namespace orvane
