// The clipboard exchange's own rules, on the simulated clipboard: what an outside
// picture becomes, when it is read, and the bytes a copy gives other programs.
#include "app/clipboard_exchange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "io/flat/png_file.h"

namespace orvane {
namespace {

ClipboardState with_outside_picture(std::vector<uint8_t> rgba, uint32_t width, uint32_t height) {
    ClipboardState state;
    state.simulated = true;
    state.picture = ClipboardPicture{width, height, std::move(rgba)};
    ++state.sequence;  // as the scripted outside copy does
    return state;
}

TEST(ClipboardExchange, AnOutsidePictureIsReadOnceUntilTheNextOutsideCopy) {
    ClipboardState state = with_outside_picture({1, 2, 3, 4}, 1, 1);
    EXPECT_TRUE(read_clipboard_for_paste(state));
    EXPECT_FALSE(read_clipboard_for_paste(state));
    ++state.sequence;
    EXPECT_TRUE(read_clipboard_for_paste(state));
    // The program's own copy, also of nothing, marks the clipboard as its own.
    clear_clipboard_tiles();
    ++state.sequence;
    publish_clipboard(state);
    EXPECT_FALSE(state.own_copy);
    EXPECT_FALSE(read_clipboard_for_paste(state));
}

TEST(ClipboardExchange, PicturesWithoutAnyAlphaArePastedOpaque) {
    ClipboardState unset = with_outside_picture({10, 20, 30, 0, 40, 50, 60, 0}, 2, 1);
    EXPECT_EQ(read_clipboard_for_paste(unset)->rgba, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
    ClipboardState one = with_outside_picture({10, 20, 30, 0, 40, 50, 60, 1}, 2, 1);
    EXPECT_EQ(read_clipboard_for_paste(one)->rgba, (std::vector<uint8_t>{10, 20, 30, 0, 40, 50, 60, 1}));
    ClipboardState empty = with_outside_picture({}, 0, 0);
    EXPECT_TRUE(read_clipboard_for_paste(empty)->rgba.empty());
}

TEST(ClipboardExchange, CopiedChannelsBecomeBytesByAddingAHalf) {
    TileMap tiles;
    tiles.write_pixel(3, 4, Rgba{0.5f, 1.7f, -0.2f, std::nanf("")});
    tiles.write_pixel(4, 4, Rgba{0.498f, 0.002f, 0.0019f, 1.f});
    auto png = clipboard_image_png(ClipboardImage{tiles, Rect{3, 4, 3, 1}});
    ASSERT_TRUE(png);
    auto decoded = decode_png(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3u);
    EXPECT_EQ(std::vector<uint8_t>(decoded->u8.begin(), decoded->u8.end()),
              (std::vector<uint8_t>{128, 255, 0, 0, 127, 1, 0, 255, 0, 0, 0, 0}));
}

TEST(ClipboardExchange, BytesThePngReaderRefusesCarryItsText) {
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
    auto pic = clipboard_picture_from_png(junk);
    ASSERT_FALSE(pic);
    EXPECT_FALSE(pic.error().user_message().empty());
}

}  // namespace
}  // namespace orvane
