// The colour sampler end to end: windowless runs on a 300 × 200 grey picture at zoom 1,
// clicks placing, dragging and Alt-removing samplers, the snapshot's `samplers` and
// `status` read back, and the marks found in the picture.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Points = std::vector<std::array<double, 2>>;

// Gives the sampler positions in picture pixels, in the order the state lists them. A state that
// is no object, or has no array under the key, gives the single point -1, -1, which none of the
// tests expects; a missing list therefore can't pass for an empty one.
Points samplers_of(const JsonValue& state) {
    const JsonValue* c = state.kind() == JsonValue::Kind::Object ? state.find("samplers") : nullptr;
    if (!c || c->kind() != JsonValue::Kind::Array) return {{-1, -1}};
    Points out;
    for (const JsonValue& p : c->as_array())
        out.push_back({p.as_array()[0].as_number().as_f64(), p.as_array()[1].as_number().as_f64()});
    return out;
}

std::string status_of(const JsonValue& state) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find("status") : nullptr;
    return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<none>";
}

class ColorSamplerSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("sampler-runs");
        in = dir / "grey.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray50", "PNG24:" + in.string()}).exit_code, 0);
        // The window position of the picture depends on the layout, so it is measured: hover a
        // fixed window point, read which picture pixel lies there and subtract. If 700,450
        // reported pixel 250, 120, the origin would be 450, 330. This one offset serves every
        // pixel because the zoom is 1.
        const test::SnapshotShot probe = run({"--hover", "700,450"});
        ASSERT_EQ(probe.run.exit_code, 0) << probe.run.err;
        const auto p = test::pointer_at(probe.state);
        origin = {700 - p[0], 450 - p[1]};
    }
    test::SnapshotShot run(std::vector<std::string> steps) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--tool", "color_sampler"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run(args);
    }
    // Turns a picture pixel into the step's window point, with modifier letters appended after a
    // comma. With an origin of 450, 330, at(22, 21, "a") gives "472,351,a". It needs the origin
    // that SetUp measured.
    std::string at(int x, int y, const std::string& mods = "") const {
        return std::to_string(origin[0] + x) + "," + std::to_string(origin[1] + y) + (mods.empty() ? "" : "," + mods);
    }
    std::vector<std::string> clicks(const std::vector<std::array<int, 2>>& points) const {
        std::vector<std::string> out;
        for (const auto& p : points) out.insert(out.end(), {"--click", at(p[0], p[1])});
        return out;
    }

    std::filesystem::path dir, in;
    std::array<int, 2> origin{0, 0};
};

TEST_F(ColorSamplerSnapshot, FourSamplersAtMostAndTheFifthIsRefusedInTheStatus) {
    // The points stand 60 pixels apart, well beyond the reach of a sampler, so each click asks for
    // a new one instead of dragging its neighbour.
    const auto r = run(clicks({{20, 20}, {80, 20}, {140, 20}, {200, 20}, {260, 20}}));
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(samplers_of(r.state), (Points{{20, 20}, {80, 20}, {140, 20}, {200, 20}}));
    EXPECT_EQ(status_of(r.state), "Up to four color samplers");
}

TEST_F(ColorSamplerSnapshot, EightPointsAwayHitsTheSamplerAndNineAddsOne) {
    // A click within reach of the first sampler drags it (to the pointer) and adds nothing.
    const auto near = run(clicks({{20, 20}, {28, 20}}));
    // A distance of exactly 8 still counts as a hit, and the plain click carries the sampler to
    // 28, 20.
    EXPECT_EQ(samplers_of(near.state), (Points{{28, 20}}));
    const auto far = run(clicks({{20, 20}, {29, 20}}));
    EXPECT_EQ(samplers_of(far.state), (Points{{20, 20}, {29, 20}}));
    // An Alt-click removes it; a drag moves it.
    const auto removed = run({"--click", at(20, 20), "--click", at(60, 60), "--click", at(22, 21, "a")});
    // The Alt-click lands 2 and 1 pixels off the first sampler, so removal too needs only a hit
    // within reach.
    EXPECT_EQ(samplers_of(removed.state), (Points{{60, 60}}));
    // The drag takes its start and its end in one argument. It begins right on the sampler just
    // placed; a miss would leave two entries in the list.
    const auto moved = run({"--click", at(20, 20), "--drag", at(20, 20) + "," + at(120, 90)});
    EXPECT_EQ(samplers_of(moved.state), (Points{{120, 90}}));
}

TEST_F(ColorSamplerSnapshot, EachSamplerIsMarkedWithItsRingInWhite) {
    const auto r = run(clicks({{100, 100}}));
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    auto picture = decode_image_file(r.picture);
    // The lambda below reads single bytes from u8, so the layout has to be 8-bit before it runs.
    ASSERT_TRUE(picture && layout_is_8bit(picture->layout));
    const uint32_t ch = layout_channels(picture->layout);
    // Reads a pixel of the whole window's picture, which is why callers add the origin. Rows are
    // stored one after another with ch values per pixel, and only the first three are taken.
    const auto rgb = [&](int x, int y) {
        const uint8_t* px = &picture->u8[(size_t(y) * picture->width + size_t(x)) * ch];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    // The arm right of the centre is white, the grey beyond the arm untouched.
    EXPECT_EQ(rgb(origin[0] + 100 + 7, origin[1] + 100), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(origin[0] + 100 + 20, origin[1] + 100 + 20), (std::array<int, 3>{127, 127, 127}));
}

}  // namespace
}  // namespace orvane
