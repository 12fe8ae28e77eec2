/*
 * Draws the automatic page of the lens correction dialog with Dear ImGui, applies the same choices
 * given as short text actions, and reports the state as JSON. Two stores are shared by these
 * paths: the dialog's float values, where camera and lens are kept as index + 1 with 0 for none,
 * and the lens page's own tab, maker and search text. On each frame the camera first fixes the
 * maker, the search grid may then change either, and only after that are the matching lenses
 * worked out and listed. A lens picked there is stored with a focal length that suits it, and the
 * rows below read it in the same frame.
 */
#include "dialogs/lens_page.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/json/json_number.h"
#include "dialogs/dialog_controls.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "filters/lens/lens_calibration.h"
#include "filters/lens/lens_profiles.h"
#include "ui/control_rects.h"
#include "ui/text_styles.h"

namespace orvane {

namespace {

// The height given to each lens row; the list adds the item spacing to it to get from one row to
// the next.
constexpr float kRowHeight = 18.f;
constexpr float kListHeight = 120.f;
constexpr float kBoxWidth = 220.f;
constexpr float kLabelColumn = 110.f;
constexpr ImU32 kListOutline = IM_COL32(0x46, 0x46, 0x46, 255);
// The keys that the "off" action may set to 0. For the camera and lens that means none; a focal
// length or aperture of 0 is replaced by a default the next time its row is drawn.
constexpr std::array<const char*, 8> kOffKeys = {"auto_ca",         "auto_scale",      "profile_lens",   "profile_focal",
                                                 "auto_vignette",   "profile_camera",  "auto_distortion", "profile_aperture"};

// The width left right of where the cursor stands, the page's scroll bar excluded: the
// page's rows stay inside it, whether the page scrolls or not.
float width_left() { return std::max(ImGui::GetContentRegionAvail().x, 1.f); }

// Drops an index past the end of the list, so the result can be used as a subscript directly.
std::optional<size_t> index_below(const ParamMap& values, std::string_view key, size_t count) {
    const std::optional<size_t> i = param_index(values, key);
    return i && *i < count ? i : std::nullopt;
}

std::vector<std::string> search_words(std::string_view search) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, so no extra step is needed after the loop. "Prime  50mm"
    // gives "prime" and "50mm"; the double space adds no empty word.
    for (char c : unicode_lowercase(search) + " ") {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before the next word
            // is gathered.
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::optional<double> number_of(std::string_view text) {
    // std::from_chars does not accept a leading plus sign, so it is taken off here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "35.5" passes, while "35mm" stops early and is refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// The calibrated focal range, both ends 50 for a lens without calibrations.
std::pair<float, float> focal_range_or_50(const LensProfile& lens) {
    const auto [low, high] = lens_focal_range(lens);
    // An inverted range marks a lens without calibrations. Passed on as it is, it would contain no
    // focal length at all.
    if (low > high) return {50.f, 50.f};
    return {low, high};
}

// A heading in strong text, noted by name for the state snapshot.
void heading(const char* text, const char* name) {
    ui::strong_text(translate(text));
    note_control_rect(name);
}

// Unlike heading, this draws the text as given and does not translate it.
void small_line(const std::string& text, const char* name) {
    ui::small_text(text);
    note_control_rect(name);
}

void draw_lens_tabs(uint8_t& tab) {
    // The text after ## is not displayed; it only sets the control's id apart. The explicit size
    // keeps the item as wide as its label, since a Selectable otherwise fills the line and leaves
    // no room for the second tab.
    if (ImGui::Selectable((translate("Auto Correction") + "##lens tab auto").c_str(), tab == 0, 0,
                          ImGui::CalcTextSize(translate("Auto Correction").c_str())))
        tab = 0;
    ImGui::SameLine();
    if (ImGui::Selectable((translate("Custom") + "##lens tab custom").c_str(), tab == 1, 0,
                          ImGui::CalcTextSize(translate("Custom").c_str())))
        tab = 1;
    ImGui::Dummy(ImVec2(0.f, 3.f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.f, 3.f));
}

// Expects lens_page to be set, which draw_lens_page checks. The camera must be a valid index or
// none, as it is used as a subscript below.
void draw_lens_search_grid(OpDialog& d, const LensDatabase& db, std::optional<size_t> camera) {
    LensPage& page = *d.lens_page;
    const std::string all = translate("All");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.f, 4.f));
    // The box gives way on a narrow page: 400 px leaves the full 220, while 300 px leaves 300 -
    // 110 = 190.
    const float box = std::min(kBoxWidth, width_left() - kLabelColumn);
    const auto label = [box](const char* text) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted((translate(text) + ":").c_str());
        ImGui::SameLine(kLabelColumn);
        ImGui::SetNextItemWidth(box);
    };
    label("Camera Make");
    const ImVec2 make_at = ImGui::GetCursorScreenPos();
    // The rectangle is worked out from the cursor and the frame height, so it is the same whether
    // the combo is open or closed.
    note_control_rect("lens.camera_make",
                      {make_at.x, make_at.y, make_at.x + box, make_at.y + ImGui::GetFrameHeight()});
    if (ImGui::BeginCombo("##camera_make", page.maker.empty() ? all.c_str() : page.maker.c_str())) {
        if (ImGui::Selectable((all + "##all makers").c_str(), page.maker.empty())) {
            page.maker.clear();
            // The camera has to go along with the maker, because draw_auto_tab copies a chosen
            // camera's maker back into the page on the next frame.
            d.values["profile_camera"] = 0.f;
        }
        const std::vector<std::string> makers = camera_makers(db);
        for (size_t i = 0; i < makers.size(); ++i) {
            ImGui::PushID(int(i));
            // Choosing the maker that is already set changes nothing, so the chosen camera is
            // kept.
            if (ImGui::Selectable(makers[i].c_str(), makers[i] == page.maker) && makers[i] != page.maker) {
                page.maker = makers[i];
                d.values["profile_camera"] = 0.f;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    label("Camera Model");
    // The models listed are those of one maker, so the box stays disabled until a maker is chosen.
    ImGui::BeginDisabled(page.maker.empty());
    if (ImGui::BeginCombo("##camera_model", camera ? db.cameras[*camera].model.c_str() : all.c_str())) {
        if (ImGui::Selectable((all + "##all cameras").c_str(), !camera)) {
            d.values["profile_camera"] = 0.f;
            d.changed = true;
        }
        for (size_t i : cameras_of_maker_sorted(db, page.maker)) {
            // The id comes from the database index, which keeps entries with the same model name
            // apart.
            ImGui::PushID(int(i));
            if (ImGui::Selectable(db.cameras[i].model.c_str(), camera == i)) {
                // Stored one higher than the index, as 0 means no camera: index 4 is kept as 5,
                // and param_index turns it back into 4.
                d.values["profile_camera"] = float(i + 1);
                d.changed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    label("Lens Model");
    char buffer[256];
    // At most 255 bytes are copied, which leaves room for the closing zero. The stored search is
    // replaced only when the field is edited, so a longer one stays whole until then.
    const size_t n = std::min(page.search.size(), sizeof buffer - 1);
    std::copy_n(page.search.data(), n, buffer);
    buffer[n] = 0;
    if (ImGui::InputTextWithHint("##lens_model", all.c_str(), buffer, sizeof buffer)) page.search = buffer;
    ImGui::PopStyleVar();
}

void draw_lens_profile_list(OpDialog& d, const LensDatabase& db, const std::vector<size_t>& choices,
                            std::optional<size_t> chosen) {
    LensPage& page = *d.lens_page;
    // The distance from one row's top to the next. The clipper and the first scroll both count in
    // it, so it must match the height the rows really take.
    const float pitch = kRowHeight + ImGui::GetStyle().ItemSpacing.y;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = std::min(kBoxWidth + kLabelColumn, width_left());
    ImGui::BeginChild("##lens profiles", ImVec2(width, kListHeight), false);
    // Scrolls to the chosen lens once only; doing so on each frame would undo the user's own
    // scrolling. With a pitch of 22, row 10 gives 220 - 50 = 170, and row 1 is held at 0.
    if (!page.scrolled) {
        page.scrolled = true;
        if (chosen)
            if (const auto it = std::find(choices.begin(), choices.end(), *chosen); it != choices.end())
                ImGui::SetScrollY(std::max(float(it - choices.begin()) * pitch - 50.f, 0.f));
    }
    // Only the rows in view are drawn, which keeps a long lens list cheap.
    ImGuiListClipper clipper;
    clipper.Begin(int(choices.size()), pitch);
    // The pick is held back until the list is finished, so the dialog's values do not change while
    // rows are being drawn.
    std::optional<size_t> picked;
    while (clipper.Step())
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const size_t lens = choices[size_t(row)];
            const LensProfile& p = db.lenses[lens];
            // Two lenses may share a displayed name, so the database index serves as the id.
            ImGui::PushID(int(lens));
            if (ImGui::Selectable(format_maker_model_name(p.maker, p.model).c_str(), chosen == lens, 0,
                                  ImVec2(0.f, kRowHeight)))
                picked = lens;
            ImGui::PopID();
        }
    ImGui::EndChild();
    // Comes after EndChild, when the list as a whole is the last item.
    note_control_rect("lens.profiles");
    ImGui::GetWindowDrawList()->AddRect(at, ImVec2(at.x + width, at.y + kListHeight), kListOutline, 2.f);
    if (picked) pick_lens_profile(d, *picked);
}

void draw_lens_focal_row(OpDialog& d, float default_focal, float largest_focal) {
    float& focal = d.values["profile_focal"];
    // Written this way round, the test also catches NaN. A missing key reads as 0 through [] and
    // gets the default too, without marking the dialog changed.
    if (!(focal > 0.f)) focal = default_focal;
    const std::string focal_label = translate("Focal Length") + ":", aperture_label = translate("Aperture") + ":";
    // The two fields share what the labels leave, 80 and 70 px at most.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float fields = width_left() - ImGui::CalcTextSize(focal_label.c_str()).x -
                         ImGui::CalcTextSize(aperture_label.c_str()).x - 3.f * spacing - 12.f;
    // Splits the space 80 to 70: 120 px gives 64 and 56. With 150 px or more both stay at their
    // upper limits, and on a very narrow page they stop at 40 and 36.
    const float focal_width = std::clamp(fields * 80.f / 150.f, 40.f, 80.f);
    const float aperture_width = std::clamp(fields * 70.f / 150.f, 36.f, 70.f);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(focal_label.c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(focal_width);
    // The limits are 1 to 2000 mm, widened where the lens's own range reaches beyond them.
    if (ImGui::DragFloat("##profile_focal", &focal, 0.5f, std::min(default_focal, 1.f), std::max(largest_focal, 2000.f),
                         "%.1f mm"))
        d.changed = true;
    ImGui::SameLine(0.f, 12.f);
    float& aperture = d.values["profile_aperture"];
    // As with the focal length, a missing, zero or NaN value is replaced, here by f/8.
    if (!(aperture > 0.f)) aperture = 8.f;
    ImGui::TextUnformatted(aperture_label.c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(aperture_width);
    if (ImGui::DragFloat("##profile_aperture", &aperture, 0.1f, 0.7f, 64.f, "f/%.1f")) d.changed = true;
    note_control_rect("lens.aperture");
}

void draw_auto_tab(OpDialog& d) {
    const LensDatabase& db = lens_database();
    {
        // The page's visible right edge, its scroll bar excluded, for the state snapshot.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        note_control_rect("lens.page", {at.x, at.y, at.x + width_left(), at.y});
    }
    heading("Correction", "lens.heading.correction");
    static constexpr std::array<std::pair<const char*, const char*>, 4> kSwitches = {{
        {"auto_distortion", "Geometric Distortion"},
        {"auto_ca", "Chromatic Aberration"},
        {"auto_vignette", "Vignette"},
        {"auto_scale", "Auto Scale Image"},
    }};
    for (const auto& [key, text] : kSwitches) {
        const auto it = d.values.find(key);
        // A switch without a stored value is shown as on, and its value is written only when the
        // user changes it.
        bool on = it == d.values.end() || it->second >= 0.5f;
        ImGui::PushID(key);
        if (dialog_checkbox(on, translate(text)).changed) {
            d.values[key] = on ? 1.f : 0.f;
            d.changed = true;
        }
        ImGui::PopID();
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    heading("Search Criteria", "lens.heading.search");
    const std::optional<size_t> camera = index_below(d.values, "profile_camera", db.cameras.size());
    // A chosen camera decides the maker, so the two boxes agree even when the camera was set by an
    // action and not in the grid.
    if (camera) d.lens_page->maker = db.cameras[*camera].maker;
    draw_lens_search_grid(d, db, camera);
    ImGui::Dummy(ImVec2(0.f, 6.f));
    heading("Lens Profiles", "lens.heading.profiles");
    // Worked out after the search grid, so a camera, maker or search changed in this frame already
    // counts. The lens list reads the current values, not the camera index taken above.
    const std::vector<size_t> choices = lens_profile_choices(db, *d.lens_page, d.values);
    // No upper bound is needed here, as the index is only compared with the rows; one that is too
    // large marks none.
    draw_lens_profile_list(d, db, choices, param_index(d.values, "profile_lens"));
    if (choices.empty()) ImGui::TextUnformatted(translate("No matching lens profile found").c_str());
    // Read again after the list, so a lens picked just now brings up its focal row at once.
    if (const auto lens = index_below(d.values, "profile_lens", db.lenses.size())) {
        const LensProfile& p = db.lenses[*lens];
        const auto [low, high] = focal_range_or_50(p);
        draw_lens_focal_row(d, low, high);
        std::string corrects = translate("Profile corrects") + ": ";
        std::vector<std::string> names;
        // What the profile corrects is told by which of its calibration tables hold entries.
        if (!p.distortion.empty()) names.push_back(translate("Geometric Distortion"));
        if (!p.tca.empty()) names.push_back(translate("Chromatic Aberration"));
        if (!p.vignetting.empty()) names.push_back(translate("Vignette"));
        for (size_t i = 0; i < names.size(); ++i) corrects += (i ? ", " : "") + names[i];
        small_line(corrects, "lens.corrects");
    }
    small_line("Lens profiles: lensfun database, CC BY-SA 3.0", "lens.credit");
}

}  // namespace

// Turns a stored index + 1 back into an index: 3 gives 2, 2.6 rounds to 3 and also gives 2, and 0
// gives none. NaN, negative and infinite values give none as well.
std::optional<size_t> param_index(const ParamMap& values, std::string_view key) {
    const auto it = values.find(std::string(key));
    if (it == values.end() || std::isnan(it->second)) return std::nullopt;
    const double i = std::round(double(it->second)) - 1.0;
    // The upper bound keeps the cast below defined for infinite or very large values.
    if (i < 0.0 || i > 1e15) return std::nullopt;
    return size_t(i);
}

std::vector<size_t> lens_profile_choices(const LensDatabase& db, const LensPage& page, const ParamMap& values) {
    const std::vector<size_t> candidates =
        lenses_for_camera(db, index_below(values, "profile_camera", db.cameras.size()), page.maker);
    const std::vector<std::string> words = search_words(page.search);
    if (words.empty()) return candidates;
    std::vector<size_t> out;
    for (size_t lens : candidates) {
        const std::string name = unicode_lowercase(format_maker_model_name(db.lenses[lens].maker, db.lenses[lens].model));
        // Each word must occur somewhere in the name, in any order and also inside longer words:
        // "50 pri" finds "Prime 50mm". The order of the candidates is kept.
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return name.find(w) != std::string::npos; }))
            out.push_back(lens);
    }
    return out;
}

void pick_lens_profile(OpDialog& dialog, size_t lens) {
    const LensDatabase& db = lens_database();
    if (lens >= db.lenses.size()) return;
    dialog.values["profile_lens"] = float(lens + 1);
    const auto [low, high] = focal_range_or_50(db.lenses[lens]);
    const auto it = dialog.values.find("profile_focal");
    const float focal = it == dialog.values.end() ? 0.f : it->second;
    // A focal length that suits the new lens is kept. For a range of 24 to 70, 50 stays, while 85,
    // a missing value or NaN becomes 24.
    if (!(focal >= low && focal <= high)) dialog.values["profile_focal"] = low;
    dialog.changed = true;
}

// The action is a verb, optionally followed by a dot and an argument. True means it was
// understood, not that something changed.
bool apply_lens_profile_choice(OpDialog& dialog, std::string_view action) {
    if (!dialog.lens_page) return false;
    // Only the first dot separates, so "focal.35.5" gives the verb "focal" and the argument
    // "35.5".
    const size_t dot = action.find('.');
    const std::string_view verb = action.substr(0, dot);
    const std::string_view arg = dot == std::string_view::npos ? std::string_view() : action.substr(dot + 1);
    LensPage& page = *dialog.lens_page;
    if (verb == "tab") {
        // An argument other than "custom" leads to the automatic tab.
        page.tab = arg == "custom" ? 1 : 0;
        return true;
    }
    if (verb == "off") {
        if (std::find(kOffKeys.begin(), kOffKeys.end(), arg) == kOffKeys.end()) return false;
        dialog.values[std::string(arg)] = 0.f;
        dialog.changed = true;
        return true;
    }
    if (verb == "search") {
        page.search = std::string(arg);
        return true;
    }
    if (verb == "maker") {
        page.maker = std::string(arg);
        // Clears the camera for the same reason as in the grid: its maker would replace the one
        // just given.
        dialog.values["profile_camera"] = 0.f;
        return true;
    }
    const std::optional<double> number = number_of(arg);
    if (verb == "pick") {
        if (!number) return false;
        // The range is tested before the cast, which is undefined for values that do not fit; NaN
        // fails the test too. A number out of range is accepted without picking anything.
        if (*number >= 0.0 && *number < 1e15) pick_lens_profile(dialog, size_t(*number));
        return true;
    }
    if (verb == "focal" || verb == "camera") {
        if (!number) return false;
        // The action names a camera by its index from 0 and the stored value is one higher:
        // "camera.4" stores 5, and "camera.-1" stores 0, no camera.
        dialog.values[verb == "focal" ? "profile_focal" : "profile_camera"] = float(verb == "focal" ? *number : *number + 1.0);
        dialog.changed = true;
        return true;
    }
    return false;
}

JsonValue lens_correction_state_json(const OpDialog& dialog) {
    if (!dialog.lens_page) return JsonValue();
    const LensDatabase& db = lens_database();
    // JSON cannot express NaN or infinity, so such values are left as an empty JsonValue, as are
    // missing ones.
    const auto finite = [&](const char* key) {
        const auto it = dialog.values.find(key);
        return it != dialog.values.end() && std::isfinite(it->second) ? dialog_float_json(it->second) : JsonValue();
    };
    JsonValue::Object o;
    o.emplace_back("tab", JsonValue::string(dialog.lens_page->tab == 1 ? "custom" : "auto"));
    o.emplace_back("maker", JsonValue::string(dialog.lens_page->maker));
    const auto camera = index_below(dialog.values, "profile_camera", db.cameras.size());
    o.emplace_back("camera", camera ? JsonValue::string(db.cameras[*camera].model) : JsonValue());
    const auto lens = index_below(dialog.values, "profile_lens", db.lenses.size());
    o.emplace_back("lens", lens ? JsonValue::string(format_maker_model_name(db.lenses[*lens].maker, db.lenses[*lens].model))
                                : JsonValue());
    o.emplace_back("focal", finite("profile_focal"));
    o.emplace_back("aperture", finite("profile_aperture"));
    // Runs the filter that the drawn list uses, so the number matches the rows for the same state.
    JsonNumber listed = JsonNumber::from_u64(lens_profile_choices(db, *dialog.lens_page, dialog.values).size());
    o.emplace_back("listed", JsonValue::number(std::move(listed)));
    return JsonValue::object(std::move(o));
}

bool draw_lens_page(OpDialog& dialog) {
    if (!dialog.lens_page) return false;
    draw_lens_tabs(dialog.lens_page->tab);
    // The tab is read after the tab row is drawn, so a click takes effect in the same frame. False
    // tells the caller that the automatic page was not drawn: on Custom only the tabs were.
    if (dialog.lens_page->tab == 1) return false;
    draw_auto_tab(dialog);
    return true;
}

}  // namespace orvane
