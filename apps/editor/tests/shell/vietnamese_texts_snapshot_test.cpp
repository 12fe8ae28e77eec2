// Vietnamese texts where the frame shows them, read back by tesseract with its Vietnamese
// data: the Filter menu's Noise submenu, the caption button's Restore Down tooltip, an
// effect's row in the Layers panel, the History rows of operations, of a Fade and of a new
// adjustment layer, and the alerts of damaged style and pattern files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class VietnameseTextsSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("tesseract", "tesseract-ocr-vie"));
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("vietnamese-texts");
        picture = dir / "white.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:white", "PNG24:" + picture.string()}).exit_code, 0);
    }

    test::SnapshotShot run(const std::string& lang, std::vector<std::string> steps) {
        std::vector<std::string> args = {picture.string(), "--lang", lang, "--size", "1280x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot s = test::snapshot_run_in(dir, args);
        EXPECT_EQ(s.run.exit_code, 0) << s.run.err;
        return s;
    }

    // The words in a region of the picture ("WxH+X+Y"), 3 × enlarged and turned dark on
    // light when the frame draws them light on dark.
    // `binarise` turns the text black on white first, for text on a grey fill.
    std::string read_region(const std::filesystem::path& png, const std::string& region, bool light_text,
                            bool binarise = false) {
        const auto strip = dir / "region.png";
        std::vector<std::string> args = {"convert", png.string(), "-crop", region, "+repage", "-resize", "300%",
                                         "-colorspace", "Gray"};
        if (light_text) args.push_back("-negate");
        if (binarise) args.insert(args.end(), {"-threshold", "55%"});
        args.insert(args.end(), {"-bordercolor", "white", "-border", "30", strip.string()});
        EXPECT_EQ(test::run_tool(args).exit_code, 0);
        return test::run_tool({"tesseract", strip.string(), "-", "-l", "vie", "--psm", "6"}).out;
    }

    std::filesystem::path dir, picture;
};

TEST_F(VietnameseTextsSnapshot, TheFilterMenuNamesItsNoiseSubmenuNhieu) {
    // The Filter title's place: its index from the English bar, its x from the Vietnamese one.
    const test::SnapshotShot en = run("en", {});
    const std::vector<std::string> titles = test::strings_at(en.state, "menu_titles");
    const auto filter = std::find(titles.begin(), titles.end(), "Filter");
    ASSERT_NE(filter, titles.end());
    const test::SnapshotShot bar = run("vi", {});
    const JsonValue* xs = bar.state.find("menu_title_x");
    ASSERT_TRUE(xs && xs->kind() == JsonValue::Kind::Array);
    const int x = int(xs->as_array()[size_t(filter - titles.begin())].as_number().as_f64());
    const test::SnapshotShot open = run("vi", {"--click", std::to_string(x) + ",10"});
    const std::string text = read_region(open.picture, "330x480+" + std::to_string(x - 30) + "+24", true);
    EXPECT_NE(text.find("Nhiễu"), std::string::npos) << text;
    EXPECT_EQ(text.find("Noise\n"), std::string::npos) << text;
}

TEST_F(VietnameseTextsSnapshot, TheMiddleCaptionButtonOfAMaximisedWindowSaysKhoiPhucKichThuoc) {
    // The three 46 px buttons lie flush with the right edge; the tooltip opens below the pointer.
    const test::SnapshotShot shot = run("vi", {"--hover", std::to_string(1280 - 138 + 23 + 46) + ",12"});
    const std::string text = read_region(shot.picture, "420x40+860+20", false);
    EXPECT_NE(text.find("Khôi phục kích thước"), std::string::npos) << text;
}

TEST_F(VietnameseTextsSnapshot, TheLayersPanelNamesAPatternOverlayPhuHoaTiet) {
    // The Layers list at 1280 × 1000: the layer's row, its "Effects" heading and the effect.
    std::vector<std::string> args = {picture.string(), "--lang", "vi", "--size", "1280x1000",
                                     "--action", "layer.style.pattern_overlay", "--key", "Return"};
    const test::SnapshotShot shot = test::snapshot_run_in(dir, args);
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (std::vector<std::string>{"Pattern Overlay"}));
    const std::string text = read_region(shot.picture, "270x160+1010+760", true);
    EXPECT_NE(text.find("Hiệu ứng"), std::string::npos) << text;
    EXPECT_NE(text.find("Phủ họa tiết"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pattern Overlay"), std::string::npos) << text;
}

// An operation's history row is its menu title without the "…", in Vietnamese too, alone
// and after "Fade". The flyout's rows start at y 80, 24 px each, from x 730; the first is
// the document's, and the rows read are not the current (highlighted) one.
TEST_F(VietnameseTextsSnapshot, HistoryRowsOfADialogOperationAndItsFadeAreVietnamese) {
    const test::SnapshotShot shot =
        run("vi", {"--then-action", "image.adjust.posterize", "--key", "Enter", "--then-action", "edit.fade", "--key",
                   "Enter", "--then-action", "image.adjust.invert", "--then-action", "window.history"});
    ASSERT_EQ(test::strings_at(shot.state, "undo"),
              (std::vector<std::string>{"Posterize", "Fade Posterize", "Invert"}));
    const std::string first = read_region(shot.picture, "240x24+732+104", true);
    EXPECT_NE(first.find("Giảm mức màu"), std::string::npos) << first;
    const std::string second = read_region(shot.picture, "240x24+732+128", true);
    EXPECT_NE(second.find("Làm nhạt Giảm mức màu"), std::string::npos) << second;
    EXPECT_EQ(second.find("Posterize"), std::string::npos) << second;
}

// A new adjustment layer's row names the adjustment in Vietnamese inside "New … Layer".
TEST_F(VietnameseTextsSnapshot, TheHistoryRowOfANewAdjustmentLayerIsVietnamese) {
    const test::SnapshotShot shot = run(
        "vi", {"--then-action", "layer.adjust.posterize", "--then-action", "image.adjust.invert", "--then-action",
               "window.history"});
    ASSERT_EQ(test::strings_at(shot.state, "undo"), (std::vector<std::string>{"New Posterize Layer", "Invert"}));
    const std::string row = read_region(shot.picture, "240x24+732+104", true);
    EXPECT_NE(row.find("Lớp Giảm mức màu mới"), std::string::npos) << row;
}

// An operation's step is named by its menu title without the "…"; the History flyout
// shows it in the title's Vietnamese.
TEST_F(VietnameseTextsSnapshot, TheHistoryRowOfAnOperationReadsInVietnamese) {
    struct Case {
        const char* op;
        const char* english;
        const char* vietnamese;  // a part tesseract reads reliably
    };
    for (const Case c : {Case{"image.adjust.posterize", "Posterize", "mức màu"},
                         Case{"filter.blur.motion", "Motion Blur", "chuyển động"}}) {
        const test::SnapshotShot shot =
            run("vi", {"--then-action", c.op, "--key", "Enter", "--then-action", "window.history"});
        ASSERT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{c.english}) << c.op;
        // The flyout's second row (the step, highlighted) at x 730 … 980, y 104 … 128.
        const std::string text = read_region(shot.picture, "240x24+735+104", true, true);
        EXPECT_NE(text.find(c.vietnamese), std::string::npos) << c.op << ": " << text;
        EXPECT_EQ(text.find(c.english), std::string::npos) << c.op << ": " << text;
    }
}

// A style or pattern file that does not read is named, with its kind and the reason in Vietnamese.
TEST_F(VietnameseTextsSnapshot, ADamagedStyleOrPatternFileIsRefusedInVietnamese) {
    struct Case {
        const char* command;
        const char* file;
        std::vector<unsigned char> bytes;
        const char* alert;
    };
    const Case cases[] = {
        {"panel.styles.import", "cut.asl", {0, 2}, "Không đọc được tệp: không phải tệp kiểu lớp Photoshop (.asl): dữ liệu bị cắt cụt"},
        {"panel.styles.import", "other.asl", {0, 1, '8', 'B', 'S', 'L'},
         "Không đọc được tệp: không phải tệp kiểu lớp Photoshop (.asl): không có chữ ký 8BSL"},
        {"panel.patterns.import", "cut.pat", {'8', 'B'}, "Không đọc được tệp: không phải tệp họa tiết Photoshop (.pat): tệp kết thúc sớm"},
    };
    for (const Case& c : cases) {
        const auto path = dir / c.file;
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        const test::SnapshotShot shot = test::snapshot_run_in(
            dir, {picture.string(), "--lang", "vi", "--size", "1280x800", "--action", c.command},
            {"ORVANE_OPEN_PATH=" + path.string()});
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), std::vector<std::string>{path.string() + "\n" + c.alert})
            << c.file;
    }
}

}  // namespace
}  // namespace orvane
