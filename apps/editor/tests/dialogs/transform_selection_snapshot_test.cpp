// Transform Selection as a 1280 × 800 windowless run draws it over a 64 × 48 picture with
// everything selected: the typed width scales the selection about its centre as one
// "Select" step, and the window's title is in the language of the run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"

namespace orvane {
namespace {

// The dialog's title bar, centred over the canvas.
constexpr int kTitleX0 = 425, kTitleX1 = 855, kTitleY0 = 288, kTitleY1 = 310;

class TransformSelectionRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 64, 48, 0x4080C0)); }
    test::SnapshotShot run(const std::string& lang, const std::vector<std::string>& steps) {
        std::vector<std::string> args = {picture.string(), "--lang", lang, "--size", "1280x800",
                                         "--then-action", "select.all", "--then-action", "select.transform"};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    static std::array<int, 4> selection_of(const JsonValue& state) {
        std::array<int, 4> r{-1, -1, -1, -1};
        const JsonValue* v = test::state_key(state, "selection");
        if (!v || v->kind() != JsonValue::Kind::Array || v->as_array().size() != 4) return r;
        for (size_t i = 0; i < 4; ++i) r[i] = int(v->as_array()[i].as_number().as_f64());
        return r;
    }
    std::filesystem::path picture = test::scratch_folder("transform-selection-runs") / "in.png";
};

TEST_F(TransformSelectionRuns, HalfTheWidthKeepsTheCentreAsOneSelectStep) {
    const test::SnapshotShot shot = run("en", {"--type", "50", "--key", "Enter"});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (std::vector<std::string>{"Select", "Select"}));
    EXPECT_EQ(selection_of(shot.state), (std::array<int, 4>{16, 0, 32, 48}));
}

TEST_F(TransformSelectionRuns, TheTitleIsInTheLanguageOfTheRun) {
    const test::SnapshotShot en = run("en", {}), vi = run("vi", {});
    EXPECT_EQ(test::text_at(en.state, "dialog"), "select.transform");
    EXPECT_EQ(test::text_at(vi.state, "dialog"), "select.transform");
    const test::FramePixels a = test::read_frame_pixels(en.picture), b = test::read_frame_pixels(vi.picture);
    size_t differing = 0;
    for (int y = kTitleY0; y < kTitleY1; ++y)
        for (int x = kTitleX0; x < kTitleX1; ++x) differing += a.at(uint32_t(x), uint32_t(y)) != b.at(uint32_t(x), uint32_t(y));
    EXPECT_GT(differing, 50u);  // "Biến đổi vùng chọn"
}

}  // namespace
}  // namespace orvane
