// The system clipboard around Paste and Copy against a real X server with xclip as the
// other program: an outside picture is pasted, the program's own copy is not read back,
// and the editor in a window copies with Ctrl+C and pastes with Ctrl+V.
#include <gtest/gtest.h>

#include "app/clipboard_exchange.h"
#include "io/flat/raster_open.h"
#include "platform/x11_clipboard.h"
#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "support/snapshot_shot.h"
#include "support/x11_clipboard_peer.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

using namespace test;

TEST(SystemClipboard, PasteTakesTheOutsidePictureOnceAndNotTheProgramsOwnCopy) {
    const auto dir = x11_child_folder();
    if (!dir) return run_under_fresh_x_server("SystemClipboard", "PasteTakesTheOutsidePictureOnceAndNotTheProgramsOwnCopy");
    std::vector<uint8_t> rgba;
    const auto file = *dir / "outside.png";
    write_text(file, as_text(picture_png(24, 16, false, &rgba)));
    xclip_offers(file);

    ScopedEnv log_folder("ORVANE_SETTINGS_DIR", dir->string());
    ClipboardState state;
    std::optional<ClipboardPicture> pic;
    EXPECT_TRUE(eventually([&] { return (pic = read_clipboard_for_paste(state)).has_value(); }));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 24u);
    EXPECT_EQ(pic->height, 16u);
    EXPECT_EQ(pic->rgba, rgba);
    // Taken once: the same content pasted again is not read again.
    EXPECT_FALSE(read_clipboard_for_paste(state));
    EXPECT_EQ(read_text(*dir / "run.log"), "clipboard: a 24x16 picture from another program\r\n");

    // A copy of the program's own: while it is written and afterwards, Paste keeps to the
    // core's picture.
    set_clipboard_tiles(ClipboardImage{TileMap{}, Rect{0, 0, 0, 0}});
    TileMap tiles;
    tiles.write_pixel(5, 6, Rgba{1.f, 0.f, 0.f, 1.f});
    set_clipboard_tiles(ClipboardImage{tiles, Rect{5, 6, 2, 1}});
    publish_clipboard(state);
    EXPECT_FALSE(read_clipboard_for_paste(state));
    EXPECT_TRUE(eventually([&] { return state.system->own_change.load() < SystemClipboardCell::kOwnWritePending; }));
    EXPECT_FALSE(read_clipboard_for_paste(state));
    const std::string served = xclip_takes("image/png");
    auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(served.data()), served.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2u);
    EXPECT_EQ(decoded->height, 1u);
    EXPECT_EQ(std::vector<uint8_t>(decoded->u8.begin(), decoded->u8.end()),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0, 0}));
    EXPECT_EQ(read_text(*dir / "run.log"), "clipboard: a 24x16 picture from another program\r\n"
                                           "clipboard: a 2x1 picture for other programs\r\n");

    // Copied again outside: Paste reads it.
    xclip_offers(file);
    EXPECT_TRUE(eventually([&] { return read_clipboard_for_paste(state).has_value(); }));
    clear_clipboard_tiles();
}

// A large copy still encoding when a small one follows gives way: the clipboard ends
// with the newer picture, and Paste keeps to the program's own copy.
TEST(SystemClipboard, ANewerCopyWinsOverAnOlderOneStillBeingWritten) {
    const auto dir = x11_child_folder();
    if (!dir) return run_under_fresh_x_server("SystemClipboard", "ANewerCopyWinsOverAnOlderOneStillBeingWritten");
    constexpr uint32_t kSide = 2500;
    std::vector<uint8_t> noise(size_t(kSide) * kSide * 4);
    uint32_t seed = 7;
    for (uint8_t& b : noise) b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    ScopedEnv log_folder("ORVANE_SETTINGS_DIR", dir->string());
    ClipboardState state;
    set_clipboard_tiles(ClipboardImage{tiles_from_rgba8(kSide, kSide, noise), Rect{0, 0, int32_t(kSide), int32_t(kSide)}});
    publish_clipboard(state);
    TileMap small;
    small.write_pixel(0, 0, Rgba{0.f, 1.f, 0.f, 1.f});
    set_clipboard_tiles(ClipboardImage{small, Rect{0, 0, 1, 1}});
    publish_clipboard(state);
    EXPECT_TRUE(eventually([&] { return state.system->own_change.load() < SystemClipboardCell::kOwnWritePending; }));
    const uint64_t own = state.system->own_change.load();
    // Long enough for the large picture's thread to finish and give way.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(platform::clipboard_change_count(), own);
    const std::string served = xclip_takes("image/png");
    auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(served.data()), served.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 1u);
    EXPECT_FALSE(read_clipboard_for_paste(state));
    clear_clipboard_tiles();
}

JsonValue state_file(const std::filesystem::path& path) {
    auto tree = parse_json<JsonValue>(read_text(path));
    return tree ? *tree : JsonValue{};
}

// The editor in a window: Ctrl+C serves the document to xclip; after xclip copies a
// picture, Ctrl+V pastes it as a layer, and a second Ctrl+C serves that layer.
TEST(SystemClipboard, TheEditorCopiesWithCtrlCAndPastesWithCtrlV) {
    const auto dir = x11_child_folder();
    if (!dir) return run_under_fresh_x_server("SystemClipboard", "TheEditorCopiesWithCtrlCAndPastesWithCtrlV");
    std::vector<uint8_t> photo_rgba, outside_rgba;
    const auto photo = *dir / "photo.png", outside = *dir / "outside.png";
    write_text(photo, as_text(picture_png(64, 48, false, &photo_rgba)));
    picture_png(64, 48, true, &outside_rgba);
    {
        // The other program's picture in 16 bits per sample (b · 257): its bytes are
        // never the editor's own 8-bit PNG of the same pixels.
        std::vector<uint16_t> wide(outside_rgba.begin(), outside_rgba.end());
        for (uint16_t& v : wide) v = uint16_t(v * 257);
        PngEncodeInput in;
        in.width = 64;
        in.height = 48;
        in.samples16 = wide;
        in.sixteen_bit = true;
        auto png = encode_png(in);
        ASSERT_TRUE(png);
        write_text(outside, as_text(*png));
    }
    const auto m1 = *dir / "m1.json", m2 = *dir / "m2.json", m3 = *dir / "m3.json";
    write_text(*dir / "s.txt", "wait 3000\nkey C,c\nwait 300\nstate " + m1.string() + "\nwait 5000\nkey V,c\n" +
                                         "wait 300\nkey C,c\nwait 300\nstate " + m2.string() + "\nwait 5000\nstate " +
                                         m3.string() + "\nquit\n");
    ScopedEnv script("ORVANE_TEST_INPUT", (*dir / "s.txt").string());
    ScopedEnv settings("ORVANE_SETTINGS_DIR", dir->string());
    const pid_t editor = start_program({test::editor_program(), "--lang", "en", photo.string()});
    ASSERT_GT(editor, 0);

    // The picture xclip reads now, as RGBA; empty when it reads none.
    auto served_pixels = [&] {
        const std::optional<std::string> png = xclip_output("image/png");
        if (!png) return std::vector<uint8_t>{};
        auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
        return decoded ? std::vector<uint8_t>(decoded->u8.begin(), decoded->u8.end()) : std::vector<uint8_t>{};
    };
    // The copy is written by a thread of its own, a moment after the key.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m1); }));
    EXPECT_TRUE(eventually([&] { return served_pixels() == photo_rgba; }));
    xclip_offers(outside);

    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m2); }));
    const JsonValue state = state_file(m2);
    EXPECT_EQ(strings_at(state, "undo"), std::vector<std::string>{"Paste"});
    const JsonValue* layers = state.kind() == JsonValue::Kind::Object ? state.find("layers") : nullptr;
    ASSERT_TRUE(layers && layers->kind() == JsonValue::Kind::Number);
    EXPECT_EQ(layers->as_number().u, 2u);
    EXPECT_TRUE(eventually([&] { return served_pixels() == outside_rgba; }));
    // Served by the editor (its own 8-bit PNG), not by the xclip that copied it.
    EXPECT_NE(xclip_takes("image/png"), read_text(outside));

    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m3); }));
    const int status = wait_for(editor);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

std::vector<int64_t> numbers_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    std::vector<int64_t> out;
    if (v && v->kind() == JsonValue::Kind::Array)
        for (const JsonValue& e : v->as_array()) out.push_back(int64_t(e.as_number().as_f64()));
    return out;
}

size_t count_of(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The editor in a window, its run.log read as it goes: a copy of a 300 × 200 picture
// reaches xclip and is logged; a 640 × 480 picture xclip copied is pasted as a layer of
// that size and logged once, a second paste takes it from the program's own clipboard
// silently, and so does a paste while the clipboard holds only text.
TEST(SystemClipboard, CopiesAndOutsidePastesAreLoggedOnce) {
    const auto dir = x11_child_folder();
    if (!dir) return run_under_fresh_x_server("SystemClipboard", "CopiesAndOutsidePastesAreLoggedOnce");
    std::vector<uint8_t> photo_rgba;
    const auto photo = *dir / "photo.png", outside = *dir / "outside.png", words = *dir / "words.txt";
    write_text(photo, as_text(picture_png(300, 200, false, &photo_rgba)));
    write_text(outside, as_text(picture_png(640, 480, false)));
    write_text(words, "only text");
    const auto m1 = *dir / "m1.json", m2 = *dir / "m2.json", m3 = *dir / "m3.json";
    write_text(*dir / "s.txt", "wait 3000\nkey C,c\nwait 300\nstate " + m1.string() +
                                   "\nwait 5000\nkey V,c\nwait 300\nkey V,c\nwait 300\nstate " + m2.string() +
                                   "\nwait 5000\nkey V,c\nwait 300\nstate " + m3.string() + "\nquit\n");
    ScopedEnv script("ORVANE_TEST_INPUT", (*dir / "s.txt").string());
    ScopedEnv settings("ORVANE_SETTINGS_DIR", dir->string());
    const pid_t editor = start_program({test::editor_program(), "--lang", "en", photo.string()});
    ASSERT_GT(editor, 0);
    const auto log = [&] { return read_text(*dir / "run.log"); };
    const std::string written = "clipboard: a 300x200 picture for other programs\r\n";
    const std::string read = "clipboard: a 640x480 picture from another program\r\n";

    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m1); }));
    EXPECT_TRUE(eventually([&] { return count_of(log(), written) == 1; })) << log();
    const std::string served = xclip_takes("image/png");
    auto decoded = decode_png(std::span(reinterpret_cast<const uint8_t*>(served.data()), served.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 300u);
    EXPECT_EQ(decoded->height, 200u);
    EXPECT_EQ(std::vector<uint8_t>(decoded->u8.begin(), decoded->u8.end()), photo_rgba);
    xclip_offers(outside);

    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m2); }));
    const JsonValue pasted = state_file(m2);
    EXPECT_EQ(strings_at(pasted, "undo"), (std::vector<std::string>{"Paste", "Paste"}));
    EXPECT_EQ(number_at(pasted, "layers"), 3);
    const std::vector<int64_t> bounds = numbers_at(pasted, "active_bounds");
    ASSERT_EQ(bounds.size(), 4u);
    // Handed to the core's clipboard at (0, 0); Paste centres it on the canvas.
    EXPECT_EQ(bounds, (std::vector<int64_t>{-170, -140, 640, 480}));
    EXPECT_EQ(count_of(log(), read), 1u) << log();
    const auto text_offer = start_program({"xclip", "-selection", "clipboard", "-i", words.string()});
    ASSERT_GT(text_offer, 0);
    EXPECT_EQ(wait_for(text_offer), 0);

    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m3); }));
    const JsonValue third = state_file(m3);
    EXPECT_EQ(number_at(third, "layers"), 4);
    EXPECT_EQ(numbers_at(third, "active_bounds"), bounds);
    EXPECT_EQ(count_of(log(), "clipboard:"), 2u) << log();
    const int status = wait_for(editor);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace orvane
