// Frames of videos made by the program's own writer and by ffmpeg, read with FFmpeg.
#include "platform/video_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "io/avi/test_video_avi.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A memory limit of 1 GiB, far above what these small videos need: thirty frames of 64 × 48 RGBA
// take 368,640 bytes.
constexpr uint64_t kPlenty = uint64_t(1) << 30;

// Rows lie top down without padding, four bytes to a pixel: column 54 of row 16 in a 64-pixel-wide
// frame starts at byte (16 * 64 + 54) * 4 = 4312. Nothing is range-checked, so the frame and the
// position must exist.
std::array<int, 4> rgba_at(const platform::VideoFrames& v, size_t frame, int x, int y) {
    const uint8_t* p = v.frames[frame].data() + (size_t(y) * v.width + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(VideoFrames, TheTestVideoReadsUprightFrameByFrame) {
    const fs::path dir = test::scratch_folder("video-frames");
    ASSERT_TRUE(write_test_video_avi(dir / "t.avi", 10).ok());
    // Step 1 with a maximum of 30 leaves all ten frames in the result.
    auto read = platform::read_video_frames(dir / "t.avi", 1, 30, kPlenty);
    ASSERT_TRUE(std::holds_alternative<platform::VideoFrames>(read));
    const auto& v = std::get<platform::VideoFrames>(read);
    EXPECT_EQ(v.width, 64u);
    EXPECT_EQ(v.height, 48u);
    ASSERT_EQ(v.frames.size(), 10u);
    // The last frame: grey 180, the red bar at columns 54 … 61 of rows 16 … 31 (stored
    // bottom-up, shown top down).
    EXPECT_EQ(rgba_at(v, 9, 54, 16), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(rgba_at(v, 9, 61, 31), (std::array<int, 4>{255, 0, 0, 255}));
    // One column left of the bar and, on the next line, one row above it: together with the two
    // corners this fixes the bar's edges to the pixel.
    EXPECT_EQ(rgba_at(v, 9, 53, 20), (std::array<int, 4>{180, 180, 180, 255}));
    EXPECT_EQ(rgba_at(v, 9, 54, 15), (std::array<int, 4>{180, 180, 180, 255}));
    // In the first frame the bar covers column 3, which lies outside it in the last, so a reader
    // that returned one picture over and over would fail.
    EXPECT_EQ(rgba_at(v, 0, 3, 20), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(VideoFrames, KeepsEveryNthFrameUpToTheMaximum) {
    ORVANE_REQUIRE_PEER(test::tool_present("ffmpeg", "ffmpeg"));
    const fs::path dir = test::scratch_folder("video-frames");
    const fs::path mp4 = dir / "long.mp4";
    // The encoding is lossy, so this video serves for counting frames and no colours are compared.
    ASSERT_EQ(test::run_tool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=30", "-frames:v",
                              "300", "-pix_fmt", "yuv420p", mp4.string()})
                  .exit_code,
              0);
    const auto every5 = platform::read_video_frames(mp4, 5, 30, kPlenty);
    ASSERT_TRUE(std::holds_alternative<platform::VideoFrames>(every5));
    // Every fifth of 300 frames would be 60; the maximum cuts that to 30.
    EXPECT_EQ(std::get<platform::VideoFrames>(every5).frames.size(), 30u);
    // A video shorter than the step keeps its first frame alone.
    const fs::path avi = dir / "t.avi";
    ASSERT_TRUE(write_test_video_avi(avi, 10).ok());
    const auto sparse = platform::read_video_frames(avi, 100, 30, kPlenty);
    ASSERT_TRUE(std::holds_alternative<platform::VideoFrames>(sparse));
    EXPECT_EQ(std::get<platform::VideoFrames>(sparse).frames.size(), 1u);
    // Frames that would pass the memory limit are refused, not kept.
    const auto tight = platform::read_video_frames(avi, 1, 30, 64 * 48 * 4 * 3);
    // The limit is 36,864 bytes, three frames of 12,288 each, while all ten need 122,880. The
    // result is an error and not the three frames that would fit.
    ASSERT_TRUE(std::holds_alternative<platform::VideoReadError>(tight));
    EXPECT_EQ(std::get<platform::VideoReadError>(tight).step, "");
}

TEST(VideoFrames, NamesTheStepThatFailed) {
    ORVANE_REQUIRE_PEER(test::tool_present("ffmpeg", "ffmpeg"));
    const fs::path dir = test::scratch_folder("video-frames");
    const fs::path wav = dir / "sound.wav";
    // A sound file opens as valid media but holds no picture, which separates this failure from
    // the one at opening.
    ASSERT_EQ(test::run_tool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=duration=0.2", wav.string()}).exit_code, 0);
    const auto audio = platform::read_video_frames(wav, 1, 30, kPlenty);
    ASSERT_TRUE(std::holds_alternative<platform::VideoReadError>(audio));
    EXPECT_EQ(std::get<platform::VideoReadError>(audio).step, "no video stream");
    // Only the presence of a detail is checked, not its wording.
    EXPECT_FALSE(std::get<platform::VideoReadError>(audio).detail.empty());
    const auto missing = platform::read_video_frames(dir / "none.mp4", 1, 30, kPlenty);
    ASSERT_TRUE(std::holds_alternative<platform::VideoReadError>(missing));
    EXPECT_EQ(std::get<platform::VideoReadError>(missing).step, "open");
    test::write_text(dir / "junk.mp4", "not a video at all");
    // The file exists but is no media format; the test asks for an error without fixing which step
    // reports it.
    EXPECT_TRUE(std::holds_alternative<platform::VideoReadError>(platform::read_video_frames(dir / "junk.mp4", 1, 30, kPlenty)));
}

}  // namespace
}  // namespace orvane
