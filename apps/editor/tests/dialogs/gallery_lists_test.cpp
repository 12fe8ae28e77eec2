// The Filter Gallery's cards and effect rows: names fitted to the card, and what a
// windowless frame shows of the grid and the stack (ImageMagick reads the frame).
#include "dialogs/gallery_lists.h"
#include "dialogs/choice_lists.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "base/text/text_lookup.h"
#include "support/core_document_app.h"
#include "support/test_support.h"
#include "ui/fonts.h"

namespace orvane {
namespace {

class GalleryCardNames : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ui::install_interface_fonts();
        ImGui::GetIO().Fonts->Build();
        ImGui::GetIO().DisplaySize = ImVec2(200, 200);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
    }
    static float width(const std::string& text) {
        return ImGui::GetFont()->CalcTextSizeA(10.f, FLT_MAX, 0.f, text.c_str()).x;
    }
    static std::string fit(const std::string& name, float card_width = 88.f) {
        return fit_gallery_card_name(name, 10.f, card_width);
    }
    ImGuiContext* ctx_ = nullptr;
};

TEST_F(GalleryCardNames, ALongNameLosesCharactersUntilItFitsAndEndsInOneEllipsis) {
    EXPECT_EQ(fit("Photocopy"), "Photocopy");
    const std::string long_name = "Underpainting With A Very Long Name";
    const std::string fitted = fit(long_name);
    EXPECT_LE(width(fitted), 88.f);
    EXPECT_TRUE(fitted.ends_with("\u2026"));
    EXPECT_FALSE(fitted.ends_with("\u2026\u2026"));
    // One step more would have fitted too late: without its last character plus "…" it
    // was still too wide.
    const std::string stem = fitted.substr(0, fitted.size() - 3);
    EXPECT_TRUE(long_name.starts_with(stem));
    EXPECT_GT(width(long_name.substr(0, stem.size() + 2) + "\u2026"), 88.f);
    // Three characters are never shortened, however wide.
    EXPECT_EQ(fit("WWW", 1.f), "WWW");
    EXPECT_EQ(fit("WWWW", 0.f), "WW\u2026");
    // A cut that ends on "…" does not double it.
    EXPECT_EQ(fit("ab\u2026\u2026cdefgh", 1.f), "ab\u2026");
}

TEST(GalleryDisplayNames, TitlesLoseTheirEllipsisAndUnknownIdsShowAsThemselves) {
    auto doc = test::core_document_app(8, 8);
    ASSERT_NE(doc.session, nullptr);
    set_ui_language(UiLanguage::English);
    EXPECT_EQ(op_display_name("filter.blur.gaussian"), "Gaussian Blur");
    EXPECT_EQ(op_display_name("filter.no.such"), "filter.no.such");
}

// ImageMagick's colour histogram of a crop of the frame ("count: (r,g,b,a) …" lines).
std::string colours_in(const std::filesystem::path& shot, const std::string& crop) {
    return test::run_tool({"convert", shot.string(), "-crop", crop, "+repage", "-format", "%c", "histogram:info:-"}).out;
}

bool has_count(const std::string& histogram, const std::string& count_and_colour) {
    return histogram.find(count_and_colour) != std::string::npos;
}

// The gallery opened on Photocopy in a 1400 × 900 frame: the Sketch category's cards lie
// 94 px apart, Photocopy's at (758, 490) with Note Paper's left of it; the stack's one
// row starts at (976, 539).
TEST(GalleryListsSnapshot, CardsAreFramedAndTheEyeZoneSwitchesTheEffect) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("gallery-lists");
    const auto in = dir / "red.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:red", "PNG24:" + in.string()}).exit_code, 0);
    const auto run = [&](const std::string& name, std::vector<std::string> steps) {
        std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1400x900", "--then-action",
                                         "filter.sketch.photocopy"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / name).string()});
        const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto state = parse_json<JsonValue>(r.out);
        const JsonValue* gallery = state && state->kind() == JsonValue::Kind::Object ? state->find("gallery") : nullptr;
        return gallery ? json_tree_text(*gallery, JsonStyle::Compact) : std::string("<no gallery>");
    };
    EXPECT_NE(run("open.png", {}).find("\"layers\":[[\"Photocopy\",true]]"), std::string::npos);
    const auto shot = dir / "open.png";
    // The selected card: its 84 × 64 box #2E2E2E inside a 2 px white frame (88 × 68).
    const std::string selected = colours_in(shot, "88x68+758+485");
    EXPECT_TRUE(has_count(selected, "5376: (46,46,46,255)")) << selected;
    EXPECT_TRUE(has_count(selected, "608: (255,255,255,255)")) << selected;
    // Its neighbour: the same box in a 1 px #595959 frame.
    const std::string other = colours_in(shot, "86x66+665+486");
    EXPECT_TRUE(has_count(other, "5376: (46,46,46,255)")) << other;
    EXPECT_TRUE(has_count(other, "300: (89,89,89,255)")) << other;
    // The selected effect's row is filled #6B6B6B.
    EXPECT_TRUE(has_count(colours_in(shot, "301x25+976+561"), "(107,107,107,255)"));

    // A click in the row's left 30 px switches the effect off; further right it does not.
    EXPECT_NE(run("eye.png", {"--click", "985,573"}).find("[[\"Photocopy\",false]]"), std::string::npos);
    EXPECT_NE(run("row.png", {"--click", "1100,573"}).find("[[\"Photocopy\",true]]"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
