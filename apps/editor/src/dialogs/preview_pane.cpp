/*
 * Decides when a pane needs a new picture, makes its pixels and draws the result.
 * pane_render_due() compares the rectangle, zoom and change stamp with those it last counted as
 * shown and hands out a PaneRender. make_pane_render() flattens the document copy in it, and
 * show_pane_render() uploads the pixels and places them; render_preview_pane() runs the three in a
 * row. draw_preview_pane() draws the texture the pane already has and changes centre, zoom and
 * show_original, which the next pane_render_due() picks up.
 */
#include "dialogs/preview_pane.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/text/text_lookup.h"
#include "commands/dialog_preview.h"
#include "platform/window_cursors.h"
#include "composite/compositor.h"

namespace orvane {

namespace {

// Must stay in ascending order: preview_pane_zoom_step() scans it forwards for the next larger
// step and backwards for the next smaller one.
constexpr std::array<float, 9> kZoomSteps = {0.125f, 0.25f, 1.f / 3.f, 0.5f, 1.f, 2.f, 3.f, 4.f, 8.f};
constexpr float kRowSpacing = 14.f;
constexpr float kIconSide = 22.f;

// While alive the layer shows its original; the preview is swapped back at the end.
struct HeldOriginal {
    EditSession& session;
    explicit HeldOriginal(EditSession& s) : session(s) {}
    HeldOriginal(const HeldOriginal&) = delete;
    HeldOriginal& operator=(const HeldOriginal&) = delete;
    // The same toggle that swapped the preview out swaps it back, so this must be created only
    // after a toggle that succeeded.
    ~HeldOriginal() { (void)toggle_dialog_preview(session); }
};

// The zoom in whole thousandths, for comparing with the cached one: 0.125 gives 125 and 1/3 gives
// 333. The negated test also sends NaN to 0, and the upper bound keeps the conversion to an
// integer within range.
uint32_t zoom_key(float zoom) {
    const double k = double(zoom) * 1000.0;
    if (!(k > 0.0)) return 0;
    if (k >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return uint32_t(k);
}

// The magnifier of the zoom row; enabled it answers clicks.
bool preview_zoom_icon_button(const char* id, bool zoom_in, bool enabled, const std::string& tooltip) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    bool clicked = false;
    if (enabled) {
        clicked = ImGui::InvisibleButton(id, ImVec2(kIconSide, kIconSide));
    } else {
        // Takes the same space as the button, so the row does not shift when a zoom limit is
        // reached, and still reports hovering for the tooltip.
        ImGui::Dummy(ImVec2(kIconSide, kIconSide));
    }
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (enabled && hovered) {
        list->AddRectFilled(at, ImVec2(at.x + kIconSide, at.y + kIconSide), IM_COL32(0x4F, 0x4F, 0x4F, 20), 4.f);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    const ImU32 ink = enabled ? IM_COL32(0xED, 0xED, 0xED, 255) : IM_COL32(0x53, 0x53, 0x53, 89);
    // The lens sits up and left of the icon's middle to leave room for the handle, which starts on
    // the rim at 45 degrees: 5.5 × 0.7071 = 3.889.
    const ImVec2 c(at.x + kIconSide * 0.5f - 1.5f, at.y + kIconSide * 0.5f - 1.5f);
    list->AddCircle(c, 5.5f, ink, 0, 1.4f);
    list->AddLine(ImVec2(c.x + 3.889f, c.y + 3.889f), ImVec2(c.x + 7.889f, c.y + 7.889f), ink, 1.4f);
    list->AddLine(ImVec2(c.x - 2.8f, c.y), ImVec2(c.x + 2.8f, c.y), ink, 1.4f);
    if (zoom_in) list->AddLine(ImVec2(c.x, c.y - 2.8f), ImVec2(c.x, c.y + 2.8f), ink, 1.4f);
    return clicked;
}

}  // namespace

PreviewPane new_preview_pane(uint32_t doc_width, uint32_t doc_height, float pane_width, float pane_height) {
    PreviewPane pane;
    pane.size = {pane_width, pane_height};
    pane.centre = {float(doc_width) * 0.5f, float(doc_height) * 0.5f};
    // The tighter side decides: a document of 800 × 400 in a pane of 200 × 200 gives min(0.25,
    // 0.5, 1) = 0.25. An empty side counts as 1 to avoid dividing by zero.
    pane.zoom = std::min({pane_width / float(std::max<uint32_t>(doc_width, 1)),
                          pane_height / float(std::max<uint32_t>(doc_height, 1)), 1.f});
    return pane;
}

std::array<int32_t, 4> preview_pane_rect(PreviewPane& pane, uint32_t doc_width, uint32_t doc_height) {
    const float z = pane.zoom > 0.f ? pane.zoom : 1.f;
    // Document pixels that fit along one side, at least 1 and at most the document's: a 200 px
    // side shows 100 of them at zoom 2, and 800 at zoom 0.25 if the document has that many.
    const auto visible = [&](float side, uint32_t doc) {
        const float rounded = std::round(side / z);
        return int32_t(std::clamp(rounded, 1.f, float(std::max<uint32_t>(doc, 1))));
    };
    const int32_t w = visible(pane.size[0], doc_width), h = visible(pane.size[1], doc_height);
    const auto clamp_centre = [](float c, int32_t side, uint32_t doc) {
        // With 100 of 800 pixels visible the centre may lie between 50 and 750. For an empty
        // document `high` falls below `low`, and std::clamp needs ordered bounds, hence the max
        // below.
        const float low = float(side) * 0.5f, high = float(doc) - float(side) * 0.5f;
        return std::isfinite(c) ? std::clamp(c, low, std::max(low, high)) : low;
    };
    pane.centre[0] = clamp_centre(pane.centre[0], w, doc_width);
    pane.centre[1] = clamp_centre(pane.centre[1], h, doc_height);
    const int32_t left = int32_t(std::round(pane.centre[0] - float(w) * 0.5f));
    const int32_t top = int32_t(std::round(pane.centre[1] - float(h) * 0.5f));
    return {left, top, w, h};
}

void pane_band_over_checker(const DenseBuffer& band, int32_t first_row, uint8_t* out) {
    const int32_t w = band.rect.width, h = band.rect.height;
    for (int32_t y = 0; y < h; ++y) {
        const std::span<const Rgba> row = band.row(y);
        uint8_t* at = out + size_t(y) * size_t(std::max(w, 0)) * 4;
        // Counting from the whole rectangle's first row keeps the pattern unbroken across bands: a
        // band starting at row 12 begins in cell row 1, not 0.
        const int32_t cell_y = (first_row + y) / 8;
        for (int32_t x = 0; x < w; ++x, at += 4) {
            const Rgba& p = row[size_t(x)];
            const float a = std::clamp(p.a, 0.f, 1.f);
            const float backdrop = ((x / 8 + cell_y) % 2 == 0) ? 1.f : 0.8f;
            const auto channel = [&](float c) {
                // The colour is weighted by its alpha and the backdrop by the rest, then rounded:
                // black at alpha 0.5 over a white cell gives 0.5 × 255 + 0.5 = 128.
                const float v = (std::clamp(c, 0.f, 1.f) * a + (1.f - a) * backdrop) * 255.f + 0.5f;
                return uint8_t(std::clamp(v, 0.f, 255.f));
            };
            at[0] = channel(p.r);
            at[1] = channel(p.g);
            at[2] = channel(p.b);
            at[3] = 255;
        }
    }
}

std::vector<uint8_t> pane_pixels_over_checker(const DenseBuffer& flattened) {
    const int32_t w = flattened.rect.width, h = flattened.rect.height;
    std::vector<uint8_t> out(size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4);
    pane_band_over_checker(flattened, 0, out.data());
    return out;
}

bool with_original_shown(EditSession& session, const std::function<void()>& work) {
    if (!toggle_dialog_preview(session)) return false;
    // Made only once the swap has succeeded; its destructor restores the preview on return and
    // while an exception unwinds.
    const HeldOriginal held{session};
    work();
    return true;
}

float preview_pane_zoom_step(float zoom, bool in) {
    // The margin of 0.001 keeps a zoom that already equals a step, give or take rounding, from
    // returning that same step. A fitted zoom of 0.3 goes in to 1/3 and out to 0.25.
    if (in) {
        for (float step : kZoomSteps)
            if (step > zoom + 0.001f) return step;
        return zoom;
    }
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < zoom - 0.001f) return *it;
    return zoom;
}

std::string preview_pane_zoom_label(float zoom) {
    const double v = 100.0 * double(zoom);
    char text[32];
    // 33.33 differs from its rounded value by more than 0.05 and prints "33.3%"; 25 prints "25%".
    // From 99.5 up the decimal is dropped, so 99.6 prints "100%".
    if (v < 99.5 && std::fabs(std::round(v) - v) > 0.05) std::snprintf(text, sizeof text, "%.1f%%", v);
    else std::snprintf(text, sizeof text, "%.0f%%", std::round(v));
    return text;
}

std::optional<PaneRender> pane_render_due(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                                          bool texture_coming) {
    const Document& doc = session.document;
    // Comes first because it also clamps pane.centre; the cache then compares the rectangle really
    // shown, and dragging on past the document's edge makes no new picture.
    const auto [left, top, w, h] = preview_pane_rect(pane, doc.width, doc.height);
    // The lowest bit tells the original from the preview, so both states of one change counter
    // differ: counter 7 gives 14 or 15.
    const uint64_t stamp = change_counter * 2 + (pane.show_original ? 1 : 0);
    const uint32_t zoom = zoom_key(pane.zoom);
    if (pane.cached && (pane.texture || texture_coming) && pane.cache_stamp == stamp && pane.cache_zoom == zoom &&
        pane.cache_origin == std::array<int32_t, 2>{left, top} && pane.cache_size == std::array<int32_t, 2>{w, h})
        return std::nullopt;
    // Recorded before any pixels exist. A caller that makes the picture later must pass
    // `texture_coming` while the pane has no texture, or each call hands out the same picture
    // again.
    pane.cached = true;
    pane.cache_origin = {left, top};
    pane.cache_size = {w, h};
    pane.cache_stamp = stamp;
    pane.cache_zoom = zoom;

    PaneRender render;
    render.rect = Rect{left, top, w, h};
    // The clone is taken inside the swap, so it still holds the original after the preview is
    // back. Without a preview to swap out, the last branch copies the document as it is and
    // nothing is probed.
    if (pane.show_original && with_original_shown(session, [&] {
            render.document = std::make_shared<const Document>(doc.clone());
        })) {
        ++pane.original_renders;
        render.probed = true;
    } else if (!pane.show_original && pane.shown_preview && pane.shown_preview->rect == render.rect) {
        // These pixels are final: `document` stays null, and make_pane_render() returns at once.
        render.pixels = pane_pixels_over_checker(*pane.shown_preview);
    } else {
        render.document = std::make_shared<const Document>(doc.clone());
    }
    return render;
}

void make_pane_render(PaneRender& render) {
    if (!render.document) return;
    render.pixels = pane_pixels_over_checker(composite_visible_layers(*render.document, render.rect));
    // Drops this hold on the copied document as soon as its pixels exist.
    render.document.reset();
}

platform::TextureSampling pane_texture_sampling(const PreviewPane& pane) {
    platform::TextureSampling sampling;
    // Enlarged document pixels keep hard edges; at 100 % and below the default sampling applies.
    sampling.nearest_magnify = pane.zoom > 1.f;
    sampling.nearest_minify = pane.zoom > 1.f;
    return sampling;
}

void place_pane_render(PreviewPane& pane, const PaneRender& render) {
    const int32_t w = render.rect.width, h = render.rect.height;
    if (render.probed) {
        // Needs the pixels made already. The index is row h / 2, column w / 2, four bytes per
        // pixel: for 5 × 3 that is (1 × 5 + 2) × 4 = 28.
        const uint8_t* middle = render.pixels.data() + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
        pane.probe_rgb = {middle[0], middle[1], middle[2]};
        pane.probe_valid = true;
    }
    const float z = pane.zoom;
    const float shown_w = z * float(w), shown_h = z * float(h);
    // Centres the picture in the box: 400 document pixels at zoom 0.25 cover 100 px, so in a 200
    // px pane they lie from 50 to 150. A picture larger than the box gets a negative minimum.
    pane.image_rect = {(pane.size[0] - shown_w) * 0.5f, (pane.size[1] - shown_h) * 0.5f,
                       (pane.size[0] + shown_w) * 0.5f, (pane.size[1] + shown_h) * 0.5f};
}

void show_pane_render(PreviewPane& pane, const PaneRender& render,
                      const std::shared_ptr<platform::TextureHost>& textures) {
    if (textures) {
        if (platform::TextureHandle made = textures->create(uint32_t(render.rect.width), uint32_t(render.rect.height),
                                                            render.pixels.data(), pane_texture_sampling(pane)))
            pane.texture = platform::OwnedTexture(textures, made);
    }
    place_pane_render(pane, render);
}

void render_preview_pane(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                         const std::shared_ptr<platform::TextureHost>& textures) {
    std::optional<PaneRender> render = pane_render_due(pane, session, change_counter);
    if (!render) return;
    make_pane_render(*render);
    show_pane_render(pane, *render, textures);
}

void draw_preview_pane(PreviewPane& pane) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(pane.size[0], pane.size[1]);
    // Makes the whole box one item, which stays active while the button is held even when the
    // pointer leaves it, so a pan can go on outside.
    ImGui::InvisibleButton("##preview_pane", size, ImGuiButtonFlags_MouseButtonLeft);
    const bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(0x1F, 0x1F, 0x1F, 255));
    if (pane.texture) {
        // The visible size is rounded to whole document pixels, so the enlarged picture can reach
        // slightly past the box.
        list->PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
        list->AddImage(ImTextureID(pane.texture.handle()), ImVec2(at.x + pane.image_rect[0], at.y + pane.image_rect[1]),
                       ImVec2(at.x + pane.image_rect[2], at.y + pane.image_rect[3]));
        list->PopClipRect();
    }
    list->AddRect(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(0x4D, 0x4D, 0x4D, 255));
    if (hovered || held) {
        // The toolkit's hand stands in where the window cannot show the grabbing hands.
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        platform::request_window_cursor(held ? platform::WindowCursor::ClosedHand : platform::WindowCursor::OpenHand);
    }

    // Has to be read before show_original is overwritten: it still holds the last frame's state,
    // so the difference marks a press or a release.
    pane.wants_frame = held != pane.show_original;
    pane.show_original = held;
    const float z = pane.zoom > 0.f ? pane.zoom : 1.f;
    if (held && !pane.dragging) {
        const ImVec2 press = ImGui::GetIO().MouseClickedPos[0];
        pane.drag_start = {press.x, press.y, pane.centre[0], pane.centre[1]};
        pane.dragging = true;
    }
    if (held && pane.dragging) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        if (ImGui::IsMousePosValid(&mouse)) {
            // The picture follows the pointer, so the centre moves the other way: 30 px to the
            // right at zoom 2 moves it 15 document pixels left. Measuring from the press instead
            // of the last frame keeps rounding and clamping from adding up.
            pane.centre[0] = pane.drag_start[2] - (mouse.x - pane.drag_start[0]) / z;
            pane.centre[1] = pane.drag_start[3] - (mouse.y - pane.drag_start[1]) / z;
            pane.wants_frame = true;
        }
    }
    if (!held) pane.dragging = false;

    // The zoom row, centred under the box.
    const float lead = std::round((size.x * 0.5f - 11.f - kRowSpacing - 28.f - kRowSpacing) * 32.f) / 32.f;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kRowSpacing, ImGui::GetStyle().ItemSpacing.y));
    // The leading space is no item: the first button follows it without the row's spacing.
    ImGui::Dummy(ImVec2(std::max(lead, 0.f), kIconSide));
    ImGui::SameLine(0.f, 0.f);
    // The limit lies just above the smallest step, 0.125, so the button is disabled where no
    // smaller step is left. The zoom-in button does the same just below 8.
    if (preview_zoom_icon_button("##pane_zoom_out", false, pane.zoom > 0.126f, translate("Zoom Out"))) {
        pane.zoom = preview_pane_zoom_step(pane.zoom, false);
        pane.wants_frame = true;
    }
    ImGui::SameLine();
    const std::string label = preview_pane_zoom_label(pane.zoom);
    const ImVec2 box = ImGui::GetCursorScreenPos();
    // A fixed width keeps the zoom-in button in place while the label changes between "8.0%" and
    // "12.5%" lengths.
    ImGui::Dummy(ImVec2(56.f, kIconSide));
    const ImVec2 text = ImGui::CalcTextSize(label.c_str());
    list->AddText(ImVec2(box.x + (56.f - text.x) * 0.5f, box.y + (kIconSide - text.y) * 0.5f),
                  ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
    ImGui::SameLine();
    if (preview_zoom_icon_button("##pane_zoom_in", true, pane.zoom < 7.999f, translate("Zoom In"))) {
        pane.zoom = preview_pane_zoom_step(pane.zoom, true);
        pane.wants_frame = true;
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
