// The system's text recognition on lettering ImageMagick draws: a clean 72 pt word is read
// as written with its box around the ink, only the first of two lines is read, and a blank
// picture reads no text without failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "peer_required.h"
#include "platform/text_recognition.h"
#include "support/frame_pixels.h"

namespace orvane {
namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Black lettering on white at 72 pt, written by ImageMagick as PNG and read back as RGBA.
test::FramePixels lettering(const std::filesystem::path& dir, const std::string& text) {
    const auto png = dir / "lettering.png";
    const test::ToolRun r = test::run_tool({"/usr/bin/convert", "-background", "white", "-fill", "black", "-font",
                                            kDejaVuSans, "-pointsize", "72", "-bordercolor", "white", "-border",
                                            "40", "label:" + text, "-alpha", "on", "PNG32:" + png.string()});
    EXPECT_TRUE(test::succeeded(r, "convert"));
    return test::read_frame_pixels(png);
}

class TextRecognition : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
        dir_ = test::scratch_folder("text-recognition");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(TextRecognition, ReadsACleanWordWithTheBoxOfItsInk) {
    const test::FramePixels picture = lettering(dir_, "Hamburg");
    ASSERT_GT(picture.width, 0u);
    const platform::TextReading reading =
        platform::read_first_text_line(picture.rgba, picture.width, picture.height, false);
    ASSERT_EQ(reading.outcome, platform::TextReading::Outcome::Read) << reading.error;
    EXPECT_EQ(reading.text, "Hamburg");
    ASSERT_TRUE(reading.box.has_value());
    const auto [x, y, w, h] = *reading.box;
    // The 40-px white border lies outside the word's box; the word fills most of the rest.
    EXPECT_GE(x, 30.0);
    EXPECT_GE(y, 30.0);
    EXPECT_LE(x + w, double(picture.width) - 30.0);
    EXPECT_LE(y + h, double(picture.height) - 30.0);
    EXPECT_GT(w, (picture.width - 80.0) * 0.8);
}

TEST_F(TextRecognition, OnlyTheFirstLineIsRead) {
    const test::FramePixels picture = lettering(dir_, "Quick\\nZebra");
    ASSERT_GT(picture.width, 0u);
    const platform::TextReading reading =
        platform::read_first_text_line(picture.rgba, picture.width, picture.height, false);
    ASSERT_EQ(reading.outcome, platform::TextReading::Outcome::Read) << reading.error;
    EXPECT_EQ(reading.text, "Quick");
    ASSERT_TRUE(reading.box.has_value());
    EXPECT_LT((*reading.box)[1] + (*reading.box)[3], picture.height / 2.0 + 10.0);
}

TEST_F(TextRecognition, ABlankPictureReadsNoTextAndHasNoBox) {
    std::vector<uint8_t> white(size_t(300) * 200 * 4, 255);
    const platform::TextReading reading = platform::read_first_text_line(white, 300, 200, false);
    EXPECT_EQ(reading.outcome, platform::TextReading::Outcome::Read) << reading.error;
    EXPECT_EQ(reading.text, "");
    EXPECT_FALSE(reading.box.has_value());
}

}  // namespace
}  // namespace orvane
