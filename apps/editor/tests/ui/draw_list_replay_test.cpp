// Primitives kept from one frame and appended in a later one make the same commands,
// vertices and indices as drawing them afresh, wherever in the list they land; a list
// that began a command meanwhile keeps nothing.
#include "ui/draw_list_replay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <functional>
#include <vector>

namespace orvane {
namespace {

class DrawListReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(400, 300);
        io.DeltaTime = 1.f / 60.f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(7)));
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
    }
    // A list in the state a frame's window list starts in.
    static std::unique_ptr<ImDrawList> fresh_list() {
        auto list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        list->_ResetForNewFrame();
        list->PushClipRect(ImVec2(0, 0), ImVec2(400, 300));
        list->PushTextureID(ImGui::GetIO().Fonts->TexID);
        return list;
    }
    ImGuiContext* ctx_ = nullptr;
};

// Anti-aliased lines of every slant and length (some under a pixel), as the ants draw.
void ants(ImDrawList& dl, float shift) {
    for (int i = 0; i < 300; ++i) {
        const float x = 10.f + float(i % 37) * 9.3f + shift, y = 12.f + float(i / 37) * 31.7f;
        dl.AddLine(ImVec2(x, y), ImVec2(x + float(i % 5) * 0.4f, y + float(i % 7) * 1.3f),
                   i % 2 ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 255), 1.f);
    }
}

bool same_bytes(const ImDrawList& a, const ImDrawList& b) {
    if (a.CmdBuffer.Size != b.CmdBuffer.Size || a.VtxBuffer.Size != b.VtxBuffer.Size ||
        a.IdxBuffer.Size != b.IdxBuffer.Size || a._VtxCurrentIdx != b._VtxCurrentIdx)
        return false;
    for (int i = 0; i < a.CmdBuffer.Size; ++i)
        if (a.CmdBuffer[i].ElemCount != b.CmdBuffer[i].ElemCount || a.CmdBuffer[i].IdxOffset != b.CmdBuffer[i].IdxOffset ||
            a.CmdBuffer[i].VtxOffset != b.CmdBuffer[i].VtxOffset)
            return false;
    return std::memcmp(a.VtxBuffer.Data, b.VtxBuffer.Data, size_t(a.VtxBuffer.Size) * sizeof(ImDrawVert)) == 0 &&
           std::memcmp(a.IdxBuffer.Data, b.IdxBuffer.Data, size_t(a.IdxBuffer.Size) * sizeof(ImDrawIdx)) == 0;
}

TEST_F(DrawListReplay, AppendedPrimitivesAreTheBytesOfDrawingThemAfresh) {
    auto first = fresh_list();
    first->AddRectFilled(ImVec2(5, 5), ImVec2(50, 40), IM_COL32(30, 60, 90, 255));
    const ui::DrawListMark mark = ui::RecordedPrims::mark(*first);
    ants(*first, 0.f);
    const std::optional<ui::RecordedPrims> kept = ui::RecordedPrims::since(*first, mark);
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->bytes(), 300 * 4 * sizeof(ImDrawVert));

    // Later frames put other primitives before and after them (so they land elsewhere).
    using Before = std::function<void(ImDrawList&)>;
    const std::vector<Before> befores = {
        [](ImDrawList&) {},
        [](ImDrawList& dl) { dl.AddCircleFilled(ImVec2(200, 150), 60.f, IM_COL32(200, 10, 10, 128), 40); },
        [](ImDrawList& dl) {
            for (int i = 0; i < 50; ++i) dl.AddText(ImVec2(4.f, float(i)), IM_COL32_WHITE, "Layers 100%");
        },
    };
    for (size_t k = 0; k < befores.size(); ++k) {
        auto replayed = fresh_list(), drawn = fresh_list();
        befores[k](*replayed);
        befores[k](*drawn);
        kept->append_to(*replayed);
        ants(*drawn, 0.f);
        replayed->AddRect(ImVec2(1, 1), ImVec2(399, 299), IM_COL32(255, 255, 0, 255));
        drawn->AddRect(ImVec2(1, 1), ImVec2(399, 299), IM_COL32(255, 255, 0, 255));
        EXPECT_TRUE(same_bytes(*replayed, *drawn)) << "case " << k;
    }
    // Lines drawn elsewhere are other bytes: the comparison sees the ants' place.
    auto moved = fresh_list(), replayed = fresh_list();
    kept->append_to(*replayed);
    ants(*moved, 1.f);
    EXPECT_FALSE(same_bytes(*replayed, *moved));
}

TEST_F(DrawListReplay, NothingIsKeptAcrossANewCommandAndTheLookFollowsTheAtlas) {
    auto list = fresh_list();
    const ui::DrawListMark mark = ui::RecordedPrims::mark(*list);
    ants(*list, 0.f);
    list->PushClipRect(ImVec2(10, 10), ImVec2(100, 100));
    ants(*list, 0.f);
    EXPECT_FALSE(ui::RecordedPrims::since(*list, mark));

    const ui::DrawListLook look = ui::RecordedPrims::look_of(*list);
    EXPECT_TRUE(look == ui::RecordedPrims::look_of(*list));
    auto other = fresh_list();
    other->PushTextureID(reinterpret_cast<ImTextureID>(intptr_t(9)));
    EXPECT_FALSE(look == ui::RecordedPrims::look_of(*other));
    auto plain = fresh_list();
    plain->Flags &= ~ImDrawListFlags_AntiAliasedLines;
    EXPECT_FALSE(look == ui::RecordedPrims::look_of(*plain));
}

}  // namespace
}  // namespace orvane
