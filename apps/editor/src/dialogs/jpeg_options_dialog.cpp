/*
 * Holds the JPEG choices, shows the file size they would give and on OK stores them and queues the
 * save. Each draw first brings the size up to date, then draws the rows that may change the
 * choices, so a change is estimated in the next frame. The costly sample is prepared at most once
 * and reused for each quality and format. The choices pass through two compact forms: the stored
 * format for settings and export, and a format key that tells whether the shown size still fits.
 */
#include "dialogs/jpeg_options_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/jpeg_size_text.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"

namespace orvane {

JpegChoices jpeg_choices_from_settings(int32_t stored_format, uint8_t quality) {
    JpegChoices c;
    // Only the upper end needs a limit, as the stored quality is unsigned: 200 opens as 12.
    c.quality = std::min<int32_t>(quality, 12);
    // A number past the usual ones still opens on its nearest choice: none or below is
    // Baseline, from 3 on Progressive (a scan count beyond 5 shows the first count).
    c.format = stored_format <= 0 ? 0 : stored_format <= 2 ? 1 : 2;
    c.scans = jpeg_scan_count(stored_format);
    return c;
}

// The scan count itself stands for Progressive. Progressive with 4 scans is stored as 4; Baseline
// Optimized with 4 scans is stored as 1, and the count is not kept.
int32_t stored_jpeg_format(const JpegChoices& c) {
    if (c.format == 0) return 0;
    if (c.format == 2) return std::clamp(c.scans, 3, 5);
    return 1;
}

std::unique_ptr<Dialog> make_jpeg_options_dialog(SaveTarget target, int32_t stored_format, uint8_t quality,
                                                 std::optional<Document> encoded) {
    return std::make_unique<JpegOptionsDialog>(std::move(target), jpeg_choices_from_settings(stored_format, quality),
                                               std::move(encoded));
}

JsonValue JpegOptionsDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("quality", JsonValue::number(JsonNumber::from_i64(choices_.quality)));
    o.emplace_back("format", JsonValue::number(JsonNumber::from_i64(choices_.format)));
    o.emplace_back("scans", JsonValue::number(JsonNumber::from_i64(choices_.scans)));
    // The text last shown, which may belong to earlier choices while a new estimate runs.
    o.emplace_back("file_size", JsonValue::string(size_text_));
    return JsonValue::object(std::move(o));
}

std::string JpegOptionsDialog::title() const { return "JPEG " + translate("Options"); }

namespace {

constexpr float kSliderWidth = 200.f;
constexpr float kSliderRowSpacing = 2.f;
constexpr float kScansGap = 6.f;
constexpr float kScansWidth = 44.f;
constexpr float kQualityDragSpeed = 0.25f;

// How soon a frame looks again for an estimate worked out beside the frames.
constexpr double kEstimatePollSeconds = 0.05;

// Scans count only for Progressive, so changing them under another format would ask for no new
// estimate. The values 0, 1 and 3 to 5 can't collide.
int32_t format_key(const JpegChoices& c) { return c.format == 0 || c.format == 1 ? c.format : c.scans; }

JpegEstimateKey estimate_key(const JpegChoices& c) {
    // Clamped before the narrowing, since −1 cast straight to uint8_t would become 255.
    return JpegEstimateKey{uint8_t(std::clamp(c.quality, 0, 12)), uint8_t(std::clamp(c.format, 0, 2)),
                           uint8_t(std::clamp(c.scans, 3, 5))};
}

}  // namespace

// Gives `encoded_` away on the first call; a second call would fall through to the target's
// document, a different picture. Callers therefore guard it with prepared_once_.
std::optional<Document> JpegOptionsDialog::estimated_document(App& app) {
    if (encoded_) {
        std::optional<Document> doc = std::move(encoded_);
        // A moved-from optional still counts as filled, so it has to be reset explicitly.
        encoded_.reset();  // the prepared sample is all the estimate needs
        return doc;
    }
    // The view is looked up again each time because it may have been closed since the dialog
    // opened.
    if (const std::optional<size_t> index = app.index_of_view(target_.view))
        if (auto* core = dynamic_cast<CoreDocumentSession*>(app.docs.documents[*index].session.get()))
            return core->session().document.clone();
    return std::nullopt;
}

void JpegOptionsDialog::show_estimate(const JpegEstimateKey& key, const Result<uint64_t>& bytes) {
    // A failure counts as an answer too, otherwise the same choices would be estimated again in
    // every frame.
    estimate_valid_ = true;
    estimate_quality_ = key.quality;
    // Folded the same way as format_key, so the two can be compared: mode 2 with 5 scans gives 5,
    // mode 1 gives 1.
    estimate_format_ = key.mode == 2 ? key.scans : key.mode;
    size_text_ = bytes ? jpeg_size_text(*bytes) : std::string("\xE2\x80\x93");  // an en dash: no estimate
}

void JpegOptionsDialog::refresh_estimate(App& app) {
    if (!app.run.settings_frozen) return refresh_estimate_beside_frames(app);
    if (!prepared_once_) {
        // Set before the attempt, so a missing document is not looked for again; prepared_ then
        // stays empty and the size shows as a dash.
        prepared_once_ = true;
        if (std::optional<Document> doc = estimated_document(app))
            prepared_ = std::make_shared<const JpegPreparedImage>(prepare_jpeg_export(*doc));
    }
    const int32_t key = format_key(choices_);
    if (estimate_valid_ && estimate_quality_ == choices_.quality && estimate_format_ == key) return;
    const JpegEstimateKey asked = estimate_key(choices_);
    show_estimate(asked, prepared_ ? estimate_jpeg_size(*prepared_, asked.quality, asked.mode, asked.scans)
                                   : Result<uint64_t>(CoreError::stopped()));
}

void JpegOptionsDialog::refresh_estimate_beside_frames(App& app) {
    // Taken first, because that ends running() and lets the next estimate start in this same
    // frame.
    if (std::optional<JpegEstimate> done = estimate_work_.take()) {
        prepared_ = std::move(done->prepared);
        // Shown under the key it was made for, even if the choices have moved on. If quality 10
        // was asked and the slider now stands at 7, the size for 10 appears and 7 is asked next;
        // values passed in between are skipped.
        show_estimate(done->key, done->bytes);
    }
    const int32_t key = format_key(choices_);
    const bool shown = estimate_valid_ && estimate_quality_ == choices_.quality && estimate_format_ == key;
    if (!shown && !estimate_work_.running()) {
        const JpegEstimateKey asked = estimate_key(choices_);
        if (prepared_) {
            // The sample is shared with the thread, not handed over, so later estimates can use it
            // too.
            estimate_work_.start(prepared_, asked, app.ending_threads);
        } else if (!prepared_once_) {
            prepared_once_ = true;
            if (std::optional<Document> doc = estimated_document(app))
                estimate_work_.start(std::move(*doc), asked, app.ending_threads);
            else
                show_estimate(asked, CoreError::stopped());
        } else {
            // Reached when the one attempt gave no sample: new choices get a dash at once and no
            // thread.
            show_estimate(asked, CoreError::stopped());
        }
    }
    // The thread doesn't ask for a frame when it ends, so the dialog has to come back and look.
    if (estimate_work_.running()) app.want_frame_after(kEstimatePollSeconds);
}

void JpegOptionsDialog::draw_quality_rows() {
    JpegChoices& c = choices_;
    dialog_grid_row(translate("Quality:"));
    ImGui::SetNextItemWidth(kSliderWidth);
    // The number and the slider below edit the same value. At 0.25 per pixel, one quality step
    // takes a drag of four pixels.
    ImGui::DragInt("##quality", &c.quality, kQualityDragSpeed, 0, 12, "%d", ImGuiSliderFlags_AlwaysClamp);
    dialog_grid_row({});
    // Only the vertical spacing shrinks, to hold the two captions close under the slider.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, kSliderRowSpacing));
    ImGui::SetNextItemWidth(kSliderWidth);
    ImGui::SliderInt("##quality_slider", &c.quality, 0, 12, "", ImGuiSliderFlags_AlwaysClamp);
    // "large file" ends where the slider ends.
    const float left = ImGui::GetCursorScreenPos().x;
    ImGui::TextUnformatted(translate("small file").c_str());
    const std::string large = translate("large file");
    ImGui::SameLine();
    // Right-aligned by measuring the translated text, so it fits any language's length.
    ImGui::SetCursorScreenPos(
        ImVec2(left + kSliderWidth - ImGui::CalcTextSize(large.c_str()).x, ImGui::GetCursorScreenPos().y));
    ImGui::TextUnformatted(large.c_str());
    ImGui::PopStyleVar();
}

void JpegOptionsDialog::draw_format_rows() {
    JpegChoices& c = choices_;
    dialog_grid_row(translate("Format Options:"));
    const char* formats[] = {"Baseline (\"Standard\")", "Baseline Optimized", "Progressive"};
    for (int32_t i = 0; i < 3; ++i)
        if (ImGui::RadioButton((translate(formats[i]) + "##format" + std::to_string(i)).c_str(), c.format == i))
            c.format = i;
    // Continues the line of the last radio button, Progressive, to which the scans belong; the
    // order of the formats matters here.
    ImGui::SameLine(0.f, kScansGap);
    // Kept while another format is chosen, only not editable.
    ImGui::BeginDisabled(c.format != 2);
    ImGui::TextUnformatted(translate("Scans:").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kScansWidth);
    if (ImGui::BeginCombo("##scans", std::to_string(c.scans).c_str())) {
        for (int32_t n = 3; n <= 5; ++n)
            if (ImGui::Selectable((std::to_string(n) + "##scans" + std::to_string(n)).c_str(), c.scans == n)) c.scans = n;
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
}

DialogAnswer JpegOptionsDialog::draw(App& app) {
    refresh_estimate(app);
    return fields_and_ok_column([&] {
        if (begin_dialog_grid("##jpeg_grid")) {
            draw_quality_rows();
            draw_format_rows();
            dialog_grid_row(translate("File Size:"));
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(size_text_.c_str());
            end_dialog_grid();
        }
        // estimate_key clamps too, so a quality left at 20 would be compared with an estimate for
        // 12 and never match, asking again without end.
        choices_.quality = std::clamp(choices_.quality, 0, 12);
        choices_.scans = std::clamp(choices_.scans, 3, 5);
    });
}

void JpegOptionsDialog::commit(App& app) {
    // Settings and export both use this one stored form, so the file is written with exactly what
    // the next opening will show.
    const int32_t stored = stored_jpeg_format(choices_);
    const auto quality = uint8_t(std::clamp(choices_.quality, 0, 12));
    app.run.settings.jpeg_quality = quality;
    app.run.settings.jpeg_format = stored;
    // In a frozen run the choices still hold for the rest of the run, but are not written out.
    app.save_settings_unless_frozen();
    app.queue_save_job(target_.view, target_.kind, target_.layer, target_.path, jpeg_export_options(stored, quality));
}

}  // namespace orvane
