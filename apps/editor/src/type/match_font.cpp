#include "type/match_font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "dialogs/dialog_controls.h"
#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "canvas/core_session.h"
#include "composite/compositor.h"
#include "files/file_jobs.h"
#include "platform/run_log.h"
#include "platform/system.h"
#include "platform/text_recognition.h"
#include "selection/mask_reads.h"
#include "typeset/font_registry.h"
#include "typeset/match_font_candidates.h"
#include "typeset/match_font_ink.h"
#include "ui/font_candidate_list.h"
#include "ui/toolkit_label.h"

#include <imgui.h>

namespace orvane {

namespace {

// Ink at or above this counts when the ink's box is cut.
constexpr uint8_t kInkThreshold = 64;
// The box of the ink at or above the threshold; none without ink.
std::optional<Rect> ink_bounds(const std::vector<uint8_t>& ink, uint32_t width, uint32_t height) {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (ink[size_t(y) * width + x] >= kInkThreshold) {
                x0 = std::min(x0, int32_t(x));
                y0 = std::min(y0, int32_t(y));
                x1 = std::max(x1, int32_t(x));
                y1 = std::max(y1, int32_t(y));
            }
    if (x1 < 0) return std::nullopt;
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The grey ink of an RGBA picture over white: dark marks on a light ground are ink;
// a picture darker than mid-grey on average is read the other way round.
std::vector<uint8_t> ink_of(const MatchFontPicture& picture) {
    const size_t n = size_t(picture.rect.width) * size_t(picture.rect.height);
    std::vector<uint8_t> ink(n);
    uint64_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = picture.rgba.data() + i * 4;
        const uint32_t lum = (54u * p[0] + 183u * p[1] + 19u * p[2]) >> 8;  // Rec. 709 weights
        const uint32_t over_white = (lum * p[3] + 255u * (255u - p[3]) + 127u) / 255u;
        ink[i] = uint8_t(255u - over_white);
        total += ink[i];
    }
    if (n && total / n > 127)
        for (uint8_t& v : ink) v = uint8_t(255u - v);
    return ink;
}

// The recognised text with each line's runs of blanks made one space, blank lines dropped.
std::string tidy_text(const std::string& raw) {
    std::string out, line;
    const auto end_line = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
        line.clear();
    };
    for (char c : raw) {
        if (c == '\n' || c == '\r' || c == '\f') {
            end_line();
        } else if (c == ' ' || c == '\t') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    end_line();
    return out;
}

}  // namespace

Result<MatchFontResult> match_font_by_ocr(const MatchFontPicture& picture, const std::vector<std::string>& families) {
    MatchFontResult result;
    const uint32_t w = uint32_t(std::max(picture.rect.width, 0)), h = uint32_t(std::max(picture.rect.height, 0));
    if (w == 0 || h == 0 || picture.rgba.size() < size_t(w) * h * 4) return result;
    const std::vector<uint8_t> ink = ink_of(picture);
    const std::optional<Rect> box = ink_bounds(ink, w, h);
    std::optional<TextBox> text_box;
    // A test run names the text instead of reading it (read at every job); empty means
    // that none was found, whatever the picture shows.
    if (const std::optional<std::string> given = platform::env_var("ORVANE_TEST_OCR"); given && is_valid_utf8(*given)) {
        if (given->empty()) return result;
        result.text = *given;
    } else {
        if (!box) return result;  // a blank selection has nothing to read
        const platform::TextReading read = platform::read_first_text_line(picture.rgba, w, h, picture.vietnamese);
        // A reading that fails finds no text; why goes to the run log, not a message box.
        if (read.outcome == platform::TextReading::Outcome::NoLanguage) {
            append_run_log_line("match font: no text recognition language installed");
            return result;
        }
        if (read.outcome == platform::TextReading::Outcome::Failed) {
            append_run_log_line("match font: text recognition failed: " + read.error);
            return result;
        }
        if (tidy_text(read.text).empty()) return result;
        result.text = read.text;
        // The first line's words, not the whole selection's ink, bound the lettering.
        if (read.box) {
            const auto& b = *read.box;
            text_box = TextBox{b[0], b[1], b[2], b[3]};
        }
    }
    if (box) result.box = Rect{picture.rect.x + box->x, picture.rect.y + box->y, box->width, box->height};
    // The lettering's ink against each family's rendering of the text read: the 8 closest.
    const std::optional<InkTarget> target = isolate_text_ink(picture.rgba, w, h, text_box);
    if (!target) return result;
    for (FontMatch& m : rank_candidate_fonts(font_registry_ready(), result.text, *target, families))
        result.candidates.push_back({std::move(m.family), m.score});
    return result;
}

namespace {

class MatchFontDialog final : public Dialog {
public:
    std::string_view id() const override { return "match_font"; }
    std::string title() const override { return translate("Match Font"); }
    DialogAnswer draw(App& app) override {
        if (!app.type.match_font) return DialogAnswer::Cancel;
        MatchFontFound& found = *app.type.match_font;
        ImGui::TextUnformatted((translate("Text found") + ": \u201C" + found.result.text + "\u201D").c_str());
        ImGui::Dummy(ImVec2(0.f, 8.f));
        std::vector<FontCandidate>& matches = found.result.candidates;
        found.selected = std::min(found.selected, matches.empty() ? size_t(0) : matches.size() - 1);
        ImGui::SetNextItemWidth(300.f);
        const std::string shown = matches.empty() ? std::string() : shown_label_text(font_candidate_label(matches[found.selected]));
        if (ImGui::BeginCombo("##match font", shown.c_str())) {
            font_match_candidate_list(matches, found.selected);
            ImGui::EndCombo();
        }
        ImGui::Dummy(ImVec2(0.f, 14.f));
        if (dialog_button(true, translate("OK")).clicked) return DialogAnswer::Commit;
        ImGui::SameLine();
        if (dialog_button(true, translate("Cancel")).clicked) return DialogAnswer::Cancel;
        return DialogAnswer::Open;
    }
    // The picked family becomes the type tool's (the tool is made active) and the font of
    // a text being typed; a type layer that is not being edited stays as it is.
    void commit(App& app) override {
        if (app.type.match_font && !app.type.match_font->result.candidates.empty()) {
            const std::vector<FontCandidate>& matches = app.type.match_font->result.candidates;
            const std::string family = matches[std::min(app.type.match_font->selected, matches.size() - 1)].family;
            app.set_active_tool("type");
            app.tools.type_family = family;
            if (app.type.open()) app.type.session.text_meta.font = family;
            app.messages.status = translate("Font") + ": " + family;
        }
        app.type.match_font.reset();
    }
    void cancel(App& app) override { app.type.match_font.reset(); }
};

}  // namespace

void start_match_font(App& app) {
    if (app.type.match_font_job) return;
    DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    const Document* doc = core ? &core->session().document : nullptr;
    std::optional<Rect> rect;
    if (doc && doc->selection)
        rect = mask_nonzero_bounds(*doc->selection, Rect{0, 0, int32_t(doc->width), int32_t(doc->height)});
    if (!rect || rect->empty()) {
        app.messages.status = translate("Select an area around some text first");
        return;
    }
    MatchFontPicture picture{{}, *rect, is_vietnamese_ui()};
    const DenseBuffer flat = composite_visible_layers(*doc, *rect);
    picture.rgba.resize(size_t(rect->width) * size_t(rect->height) * 4);
    const auto to_u8 = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (int32_t y = 0; y < rect->height; ++y) {
        const std::span<const Rgba> row = flat.row(y);
        uint8_t* at = picture.rgba.data() + size_t(y) * size_t(rect->width) * 4;
        for (const Rgba& p : row) {
            *at++ = to_u8(p.r);
            *at++ = to_u8(p.g);
            *at++ = to_u8(p.b);
            *at++ = to_u8(p.a);
        }
    }
    std::vector<std::string> families = font_family_names(font_registry_ready());

    auto channel = std::make_shared<MatchFontChannel>();
    // The worker holds the channel weakly: an answer nobody waits for any more is dropped.
    std::weak_ptr<MatchFontChannel> answer_to = channel;
    const std::optional<std::string> refused =
        submit_file_job([answer_to, picture = std::move(picture), families = std::move(families)] {
            std::optional<MatchFontResult> answer;
            std::string error;
            try {
                Result<MatchFontResult> found = match_font_by_ocr(picture, families);
                if (found.ok()) answer = std::move(*found);
                else error = found.error().user_message();
            } catch (...) {
                // An empty answer: the frame reports no text.
            }
            const std::shared_ptr<MatchFontChannel> c = answer_to.lock();
            if (!c) return;
            const std::lock_guard lock(c->mutex);
            c->result = std::move(answer);
            c->error = std::move(error);
            c->done = true;
            c->cv.notify_all();
        });
    if (refused) return;
    app.type.match_font_job = std::move(channel);
    app.messages.status = translate(kReadingText);
    if (app.run.settings_frozen) receive_match_font_text(app, true);
}

void receive_match_font_text(App& app, bool wait) {
    const std::shared_ptr<MatchFontChannel> c = app.type.match_font_job;
    if (!c) return;
    std::optional<MatchFontResult> answer;
    std::string error;
    {
        std::unique_lock lock(c->mutex);
        if (wait) c->cv.wait(lock, [&] { return c->done; });
        if (!c->done) return;
        answer = std::move(c->result);
        error = std::move(c->error);
    }
    app.type.match_font_job.reset();
    // The reading is over whatever it found: its status line goes.
    if (app.messages.status == translate(kReadingText)) app.messages.status.clear();
    if (!error.empty()) {
        app.queue_message(error);
        return;
    }
    if (!answer || answer->text.empty() || answer->candidates.empty()) {
        app.messages.status = translate(kNoTextFoundText);
        return;
    }
    app.type.match_font = MatchFontFound{std::move(*answer), 0};
    app.dialogs.open(std::make_unique<MatchFontDialog>());
}

}  // namespace orvane
