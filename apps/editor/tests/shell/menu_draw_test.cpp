// An open menu as the toolkit draws it: the vertices of its draw data show the check
// mark painted only for a checked entry, and the labels moved right when the menu holds
// a check item.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "shell/menu_bar.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"

namespace orvane {
namespace {

struct Drawn {
    size_t text_vertices = 0;  // vertices in the menu's text colour (labels and check marks)
    float left = 1e9f;         // the leftmost of them
};

MenuEntry item(const char* id, const char* label) { return new_menu_item(id, label); }

class MenuDraw : public ::testing::Test {
protected:
    void SetUp() override {
        set_ui_language(UiLanguage::English);
        test::add_doc(app, "photo");  // with a document every entry here is enabled
    }
    void TearDown() override {
        set_ui_language(UiLanguage::English);
    }
    // Two frames of a fixed window holding the entries; the second one's draw data.
    Drawn draw(const std::vector<MenuEntry>& entries) {
        Drawn d;
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
            ImGui::SetNextWindowSize(ImVec2(400.f, 300.f));
            ImGui::Begin("menu", nullptr, ImGuiWindowFlags_NoDecoration);
            std::optional<std::string> clicked;
            ui::draw_menu_entries(app, entries, clicked);
            ImGui::End();
            ImGui::Render();
        }
        const ImU32 text = IM_COL32(0xE8, 0xE8, 0xE8, 0xFF);
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                if (v.col == text) {
                    ++d.text_vertices;
                    d.left = std::min(d.left, v.pos.x);
                }
        return d;
    }
    App app = test::windowed_app();
    test::GuiContext gui_{ImVec2(640.f, 480.f)};
};

TEST_F(MenuDraw, TheCheckMarkIsPaintedOnlyForTheCheckedEntry) {
    const std::vector<MenuEntry> entries = {item("app.language.en", "English")};
    const Drawn checked = draw(entries);
    set_ui_language(UiLanguage::Vietnamese);
    const Drawn unchecked = draw(entries);
    EXPECT_GT(checked.text_vertices, unchecked.text_vertices);
    EXPECT_GT(unchecked.text_vertices, 0u);  // the label itself
}

TEST_F(MenuDraw, StandardLigaturesAreCheckedUntilTurnedOff) {
    const std::vector<MenuEntry> entries = {item("type.opentype.ligatures", "Standard Ligatures")};
    const Drawn on = draw(entries);  // an empty feature list: ligatures on
    app.tools.type_features = {"-liga"};
    const Drawn off = draw(entries);
    EXPECT_GT(on.text_vertices, off.text_vertices);
    EXPECT_LT(on.left, off.left);  // the mark stands left of the indented label
}

TEST_F(MenuDraw, ACheckItemMovesEveryLabelRight) {
    const Drawn plain = draw({item("help.help", "Help"), item("help.whats_new", "News")});
    // A language code of two letters that is neither language: a check item, unchecked.
    const Drawn indented = draw({item("help.help", "Help"), item("app.language.xx", "News")});
    EXPECT_EQ(plain.text_vertices, indented.text_vertices);  // the same glyphs, no mark
    EXPECT_GT(indented.left, plain.left + 10.f);
}

}  // namespace
}  // namespace orvane
