/*
 * Reads colours from the active document and lays them out as text, keeping no state of its own
 * between frames. Both public colour readers go through active_document and composite_at, which
 * prefers a live preview's texels and otherwise composites a single pixel. InfoPanel::draw turns
 * the results into strings first and then hands them to column and small_text. Those two reserve
 * space with Dummy items and paint over it through the draw list. A reading that isn't available
 * becomes an empty string, so its label stays and the layout doesn't jump.
 */
#include "panels/info_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/preview_texels.h"
#include "composite/compositor.h"
#include "panels/dock_metrics.h"
#include "selection/mask_reads.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/fonts.h"
#include "ui/tool_hints.h"

namespace orvane {

namespace {

constexpr float kSideInset = 10.f, kTopInset = 8.f, kTextSize = 11.f, kCaptionSize = 10.f;
constexpr float kLabelCell = 24.f, kValueCell = 48.f, kCellHeight = 16.f;
constexpr ImU32 kSeparator = IM_COL32(0x33, 0x33, 0x33, 255);

// Null without an active view, without a session, or when the session is of another kind than
// CoreDocumentSession. Callers must check before use.
const Document* active_document(const App& app) {
    const DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session().document : nullptr;
}

// Floors instead of truncating so that -0.5 becomes -1, off the document, and not pixel 0. NaN
// gives 0. The clamp is done in double, which holds both int32_t limits exactly, because casting
// an out-of-range value is undefined.
int32_t floored(float v) {
    if (std::isnan(v)) return 0;
    const double f = std::floor(double(v));
    return int32_t(std::clamp(f, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

std::optional<Rgba> composite_at(const App& app, const Document& doc, float x, float y) {
    const int32_t px = floored(x), py = floored(y);
    // A live preview the document does not hold is read where the canvas draws it from.
    if (const DocView* view = app.active_view())
        if (const PreviewTexels* texels = shown_preview_texels(*view)) return preview_texel_at(*texels, px, py);
    // The preview above is asked before this bounds test, so the document's size doesn't limit it.
    // Here x equal to the width is already off the document, and the comparison in 64 bits avoids
    // mixing signed and unsigned values.
    if (px < 0 || py < 0 || int64_t(px) >= int64_t(doc.width) || int64_t(py) >= int64_t(doc.height)) return std::nullopt;
    // Composites a 1 × 1 rectangle, so a reading doesn't flatten the whole document.
    const DenseBuffer flat = composite_visible_layers(doc, Rect{px, py, 1, 1});
    if (flat.pixels.empty()) return std::nullopt;
    return flat.pixels[0];
}

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Values outside 0 to 1
// end at 0 or 255.
uint8_t byte(float v) { return uint8_t(std::clamp(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f, 0.f, 255.f)); }

std::string size_text(double bytes) {
    char text[48];
    // The unit changes at 1024 × 1024 bytes: 30000 bytes print as 29.3K and 3000000 as 2.86M.
    if (bytes < 1048576.0) std::snprintf(text, sizeof text, "%.1fK", bytes / 1024.0);
    else std::snprintf(text, sizeof text, "%.2fM", bytes / 1024.0 / 1024.0);
    return text;
}

// One column of label and value lines.
void column(const std::vector<std::pair<const char*, std::string>>& lines, float width, const char* caption) {
    // The group makes the whole column one item, so SameLine in the caller can set the next column
    // beside it.
    ImGui::BeginGroup();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.f, 1.f));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    for (const auto& [label, value] : lines) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Text added through the draw list takes up no layout space, so the Dummy reserves the
        // line and moves the cursor. The position has to be read before it.
        ImGui::Dummy(ImVec2(kLabelCell + 2.f + kValueCell, kCellHeight));
        // The label in the body text, the value in the monospace one so that digits line up.
        const float ty = at.y + (kCellHeight - ImGui::GetFontSize()) / 2.f;
        dl.AddText(ImVec2(at.x, ty), ImGui::GetColorU32(ui::rgb_hex(kNormalText)), label);
        ImFont* mono = ui::monospace_font();
        // Without a monospace font the current font and its size stand in, and the value is still
        // centred in the cell.
        const float mono_size = mono ? mono->FontSize : ImGui::GetFontSize();
        dl.AddText(mono ? mono : ImGui::GetFont(), mono_size,
                   ImVec2(at.x + kLabelCell + 2.f, at.y + (kCellHeight - mono_size) / 2.f),
                   ImGui::GetColorU32(ui::rgb_hex(kEmphasisText)), value.c_str());
    }
    if (caption) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const std::string text = translate(caption);
        ImGui::Dummy(ImVec2(1.f, kCaptionSize + 2.f));
        dl.AddText(ImGui::GetFont(), kCaptionSize, at, ImGui::GetColorU32(ui::rgb_hex(kDimmedText)), text.c_str());
    }
    ImGui::PopStyleVar();
    // A Dummy of no height stretches the group to the full column width, so the neighbouring
    // column starts at the same place however short the lines are.
    ImGui::Dummy(ImVec2(width, 0.f));
    ImGui::EndGroup();
}

void separator() {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float w = std::max(1.f, ImGui::GetContentRegionAvail().x);
    ImGui::Dummy(ImVec2(w, 1.f));
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + w, at.y + 1.f), kSeparator);
}

// A line of small text; one longer than the panel is wide (a tool's hint) wraps onto
// the lines below.
void small_text(const std::string& text, uint32_t colour, const char* name = nullptr) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float wrap = std::max(1.f, ImGui::GetContentRegionAvail().x);
    // Measured with the same size and wrap width as the AddText below, so the reserved height
    // covers every wrapped line: two lines take 22 + 2 = 24 pixels.
    const ImVec2 size = ImGui::GetFont()->CalcTextSizeA(kTextSize, std::numeric_limits<float>::max(), wrap,
                                                        text.c_str());
    ImGui::Dummy(ImVec2(std::max(1.f, size.x), std::max(kTextSize, size.y) + 2.f));
    if (name) note_control_rect(name);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), kTextSize, at, ImGui::GetColorU32(ui::rgb_hex(colour)),
                                        text.c_str(), nullptr, wrap);
}

}  // namespace

std::optional<std::array<uint8_t, 3>> sample_document_color_at(const App& app, float x, float y) {
    const Document* doc = active_document(app);
    if (!doc) return std::nullopt;
    const std::optional<Rgba> c = composite_at(app, *doc, x, y);
    if (!c) return std::nullopt;
    return std::array<uint8_t, 3>{byte(c->r), byte(c->g), byte(c->b)};
}

// Leaves the floats unrounded so that the CMYK percentages are worked out from the full values,
// not from the 8-bit ones.
std::optional<std::array<float, 3>> info_color_under_pointer(const App& app) {
    const Document* doc = active_document(app);
    if (!doc || !app.canvas.pointer) return std::nullopt;
    const std::optional<Rgba> c = composite_at(app, *doc, app.canvas.pointer->x, app.canvas.pointer->y);
    if (!c) return std::nullopt;
    return std::array<float, 3>{c->r, c->g, c->b};
}

// K is what the brightest channel lacks, and the other inks are shares of the rest. For 0.2, 0.4,
// 0.6: K = 0.4, C = 0.4 / 0.6, M = 0.2 / 0.6 and Y = 0, giving 67, 33, 0, 40.
std::array<int, 4> info_cmyk_percent(const std::array<float, 3>& rgb) {
    const auto [r, g, b] = rgb;
    float k = 1.f - std::max({r, g, b}), c = 0.f, m = 0.f, y = 0.f;
    // Black would divide by zero below, so it becomes K alone with no other ink.
    if (k >= 1.f) {
        k = 1.f;
    } else {
        const float d = std::max(1.f - k, 0.000001f);
        c = (1.f - r - k) / d, m = (1.f - g - k) / d, y = (1.f - b - k) / d;
    }
    // The input may lie outside 0 to 1; a channel above 1 makes k negative, and the clamp here
    // turns that into 0 percent.
    auto percent = [](float v) { return int(std::clamp(v, 0.f, 1.f) * 100.f + 0.5f); };
    return {percent(c), percent(m), percent(y), percent(k)};
}

size_t count_document_layers(const std::vector<Layer>& layers) {
    size_t n = 0;
    // A group counts itself and then its contents, so a group holding two layers gives 3.
    for (const Layer& l : layers) n += 1 + (l.children() ? count_document_layers(*l.children()) : 0);
    return n;
}

std::string document_sizes_text(uint32_t width, uint32_t height, size_t layers) {
    // Multiplied as doubles, since a 32-bit product would overflow at sizes such as 70000 × 70000.
    const double pixels = double(width) * double(height);
    const double n = double(std::max<size_t>(layers, 1));
    return translate("Doc:") + " " + size_text(3.0 * pixels) + "/" + size_text(n * 4.0 * pixels);
}

std::vector<std::string> color_sampler_lines(std::span<const ViewPoint> samplers, const App& app) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < samplers.size(); ++i) {
        const auto c = sample_document_color_at(app, samplers[i].x, samplers[i].y);
        // Skipped samplers keep their number: with the second of three off the document, the lines
        // are #1 and #3.
        if (!c) continue;
        lines.push_back("#" + std::to_string(i + 1) + ": " + std::to_string((*c)[0]) + " " + std::to_string((*c)[1]) +
                        " " + std::to_string((*c)[2]));
    }
    return lines;
}

void InfoPanel::draw(App& app) {
    const DocView* view = app.active_view();
    const Document* doc = active_document(app);
    if (!view || !doc) return;
    const ImVec2 origin = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const float top = ImGui::GetCursorScreenPos().y;
    ImGui::SetCursorScreenPos(ImVec2(origin.x + kSideInset, top + kTopInset));
    ImGui::BeginChild("##info", ImVec2(size.x - 2.f * kSideInset, origin.y + size.y - top - 2.f * kTopInset), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.f, 6.f));
    // 28 is the two side insets of 10 plus the item spacing of 8 pushed above; a panel 228 wide
    // gives two columns of 100. Changing either of those means changing this number.
    const float col = (size.x - 28.f) / 2.f;
    std::string r, g, b, c, m, y, k;
    if (const auto under = info_color_under_pointer(app)) {
        r = std::to_string(byte((*under)[0])), g = std::to_string(byte((*under)[1])), b = std::to_string(byte((*under)[2]));
        const auto cmyk = info_cmyk_percent(*under);
        c = std::to_string(cmyk[0]) + "%", m = std::to_string(cmyk[1]) + "%", y = std::to_string(cmyk[2]) + "%";
        k = std::to_string(cmyk[3]) + "%";
    }
    column({{"R :", r}, {"G :", g}, {"B :", b}}, col, "8-bit");
    ImGui::SameLine();
    column({{"C :", c}, {"M :", m}, {"Y :", y}, {"K :", k}}, col, "8-bit");
    separator();
    std::string px, py, sw, sh;
    // Uses the same flooring as composite_at, so the position shown is that of the pixel whose
    // colour is read.
    if (app.canvas.pointer) px = std::to_string(floored(app.canvas.pointer->x)), py = std::to_string(floored(app.canvas.pointer->y));
    if (doc->selection) {
        // Width and height stay blank without a selection and also when the mask yields no bounds.
        if (auto bounds = mask_nonzero_bounds(*doc->selection, Rect{0, 0, int32_t(doc->width), int32_t(doc->height)}))
            sw = std::to_string(bounds->width), sh = std::to_string(bounds->height);
    }
    column({{"X :", px}, {"Y :", py}}, col, nullptr);
    ImGui::SameLine();
    column({{"W :", sw}, {"H :", sh}}, col, nullptr);
    separator();
    small_text(document_sizes_text(doc->width, doc->height, count_document_layers(doc->layers)), kNormalText);
    for (const std::string& line : color_sampler_lines(view->samplers, app)) small_text(line, kEmphasisText);
    if (const std::string hint = ui::tool_hint_text(app.tools.tool); !hint.empty())
        small_text(hint, kDimmedText, "info.hint");
    ImGui::PopStyleVar();
    ImGui::EndChild();
    note_control_rect("info.body");
}

}  // namespace orvane
