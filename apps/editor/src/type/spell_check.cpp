/*
 * Walks the misspelt words of the document's text layers one at a time. start_spell_check lists
 * the layers and puts a session in app.type.spell; advance_spell_check then looks for the next
 * word to ask about, and the dialog's answer goes through spell_dialog_action, which edits a
 * working copy and advances again. A layer gets its text back once, when no word in it is left to
 * ask about or the check ends. finish_spell_check drops the session, so code that has called it,
 * directly or through advancing, must look at app.type.spell afresh.
 */
#include "type/spell_check.h"

#include <hunspell/hunspell.h>

#include <filesystem>
#include <memory>

#include "dialogs/dialog_controls.h"
#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "base/utf8.h"
#include "dialogs/dialog_widgets.h"
#include "dialogs/name_list_choices.h"
#include "ui/control_rects.h"
#include "tools/tool_session.h"

#include <imgui.h>

namespace orvane {

namespace {

constexpr size_t kMostSuggestions = 12;
constexpr float kColumnWidth = 320.f;
constexpr float kWordGap = 6.f;
constexpr float kChangeToWidth = 200.f;
constexpr float kButtonsGap = 8.f;
const std::filesystem::path kDictionaries = "/usr/share/hunspell";

// Deleter for the unique_ptr in check_spelling, so the handle is destroyed on every return path.
struct HunspellFree {
    void operator()(Hunhandle* h) const { Hunspell_destroy(h); }
};

// A word: letters and marks, with apostrophes and hyphens between letters.
bool is_word_char(char32_t c) { return is_unicode_alphabetic(c) || (c >= 0x300 && c <= 0x36F); }

EditSession* active_edit_session(App& app) {
    DocView* view = app.active_view();
    return view ? edit_session_of(*view) : nullptr;
}

void finish_spell_check(App& app);

// Finds the layer again by id, since it may have gone since the check started. An unchanged text
// is not applied, so a layer whose words were all ignored adds no history step. changed_layers
// must count just the edits that took, because finish_spell_check merges that many steps.
void write_back(App& app, LayerId id, TextMeta text) {
    EditSession* session = active_edit_session(app);
    const Layer* layer = session ? session->document.find_layer(id) : nullptr;
    if (!layer || !layer->text || layer->text->text == text.text) return;
    if (apply_text_meta_to_type_layer(app, id, std::move(text)) && app.type.spell) ++app.type.spell->changed_layers;
}

// Runs until a word needs an answer, the layers run out or the dictionary fails. The whole
// candidate text is checked again each time, because a replacement shifts the byte offsets of the
// words after it; position keeps the walk from returning to words already answered.
void advance_spell_check(App& app) {
    for (;;) {
        SpellCheckSession& s = *app.type.spell;
        if (s.layer_index >= s.layers.size()) return finish_spell_check(app);
        const auto& [id, name] = s.layers[s.layer_index];
        // The working copy holds the changes already made in this layer, so it goes before the
        // document's own text, which is read only when the layer is first reached.
        std::optional<TextMeta> candidate = s.working_copy;
        if (!candidate) {
            EditSession* session = active_edit_session(app);
            const Layer* layer = session ? session->document.find_layer(id) : nullptr;
            if (!layer || !layer->text) {
                ++s.layer_index;
                s.position = 0;
                continue;
            }
            candidate = *layer->text;
        }
        Result<std::vector<SpellIssue>> issues = check_spelling(candidate->text, ui_language() == UiLanguage::Vietnamese);
        // The working copy is still in the session here, so finishing writes back the changes made
        // before the failure.
        if (!issues) {
            const std::string error = issues.error().text();
            finish_spell_check(app);
            app.queue_message(error);
            return;
        }
        if (std::optional<SpellIssue> next = next_spell_check_word(*issues, s.position, s.ignored, candidate->text)) {
            // Kept together with current: the issue's offsets are valid only for this exact text.
            s.working_copy = std::move(candidate);
            s.current = std::pair{std::move(*next), name};
            s.chosen = 0;
            return;
        }
        // Emptied so that the next layer starts from its own text. It holds nothing when no word
        // of this layer was shown, and then there is nothing to write.
        std::optional<TextMeta> finished = std::exchange(s.working_copy, std::nullopt);
        const LayerId finished_id = id;
        ++s.layer_index;
        s.position = 0;
        if (finished) write_back(app, finished_id, std::move(*finished));
    }
}

// Ends the check from any state. Changes already made in the layer being walked are kept, so Done
// does not undo them. After the last layer layer_index equals layers.size() and the write is
// skipped.
void finish_spell_check(App& app) {
    if (!app.type.spell) return;
    SpellCheckSession& s = *app.type.spell;
    if (s.layer_index < s.layers.size() && s.working_copy)
        write_back(app, s.layers[s.layer_index].first, *std::exchange(s.working_copy, std::nullopt));
    // Read after the write above, which may raise it, and before the reset that destroys the
    // session.
    const size_t changed = app.type.spell->changed_layers;
    app.type.spell.reset();
    if (EditSession* session = active_edit_session(app)) {
        // Three changed layers have made three steps, which become one to undo; a single change
        // stays as its own step.
        if (changed > 1) session->merge_last_steps(changed, "Check Spelling");
        app.active_view()->mark_changed();
    }
    app.messages.status = translate("The spelling check is complete.");
}

// The Check Spelling dialog: the word, its layer, the proposals and the three buttons.
class SpellingDialog final : public Dialog {
public:
    std::string_view id() const override { return "check_spelling"; }
    JsonValue snapshot_values() const override { return JsonValue(); }
    std::string title() const override { return translate("Check Spelling"); }
    // Enter changes the word, Escape ends the check.
    bool reads_own_keys() const override { return true; }
    // Draws the current issue and carries out at most one action a frame. A missing session, issue
    // or working copy closes the dialog, as when the check has just ended.
    DialogAnswer draw(App& app) override {
        if (!app.type.spell || !app.type.spell->current || !app.type.spell->working_copy) return DialogAnswer::Commit;
        SpellCheckSession& s = *app.type.spell;
        const auto& [issue, layer] = *s.current;
        const std::string word = s.working_copy->text.substr(issue.start, issue.end - issue.start);
        ImGui::Dummy(ImVec2(kColumnWidth, 0.f));  // the column's least width
        ImGui::TextUnformatted((translate("Not in Dictionary") + ": \u201C" + word + "\u201D \u2014 " + layer).c_str());
        note_control_rect("spelling.word");
        ImGui::Dummy(ImVec2(0.f, kWordGap));
        // An index past the suggestions stands for the word itself, which is what shows when the
        // dictionary proposes nothing.
        const std::string shown = s.chosen < issue.suggestions.size() ? issue.suggestions[s.chosen] : word;
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted((translate("Change To") + ":").c_str());
        ImGui::SameLine();
        ImGui::SetNextItemWidth(kChangeToWidth);
        if (ImGui::BeginCombo("##change_to", shown.c_str())) {
            uint64_t chosen = s.chosen;
            if (name_list_choices(issue.suggestions, chosen)) s.chosen = size_t(chosen);
            ImGui::EndCombo();
        }
        note_control_rect("spelling.change_to");
        ImGui::Dummy(ImVec2(0.f, kButtonsGap));
        std::string action;
        if (dialog_button(true, translate("Change")).clicked) action = "change";
        ImGui::SameLine();
        if (dialog_button(true, translate("Ignore")).clicked) action = "ignore";
        ImGui::SameLine();
        if (dialog_button(true, translate("Done")).clicked) action = "done";
        // A clicked button goes before Enter, so one frame cannot answer two words.
        if (action.empty() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) action = "change";
        if (!action.empty()) spell_dialog_action(app, action);
        else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return DialogAnswer::Cancel;
        // Asked of app again: the action may have destroyed the session that s, issue and layer
        // refer to, or put the next word in it.
        return app.type.spell && app.type.spell->current ? DialogAnswer::Open : DialogAnswer::Commit;
    }
    // Nothing to apply here, as each answer has already gone through spell_dialog_action.
    void commit(App&) override {}
    void cancel(App& app) override { spell_dialog_action(app, "done"); }
};

// Opens nothing when the check ended without finding a word, or when the dialog is already up.
void show_dialog_for_issue(App& app) {
    if (app.type.spell && app.type.spell->current && !app.dialogs.find("check_spelling"))
        app.dialogs.open(std::make_unique<SpellingDialog>());
}

}  // namespace

// Loads the dictionary anew on each call and returns the issues in text order, with start and end
// as byte offsets, end exclusive. An empty text gives an empty list.
Result<std::vector<SpellIssue>> check_spelling(std::string_view text, bool vietnamese) {
    const char* language = vietnamese && std::filesystem::exists(kDictionaries / "vi_VN.dic") ? "vi_VN" : "en_US";
    const auto aff = kDictionaries / (std::string(language) + ".aff");
    const auto dic = kDictionaries / (std::string(language) + ".dic");
    if (!std::filesystem::exists(aff) || !std::filesystem::exists(dic))
        return CoreError::message(std::string("spell checker: no dictionary for ") + language);
    const std::unique_ptr<Hunhandle, HunspellFree> checker(Hunspell_create(aff.c_str(), dic.c_str()));
    if (!checker) return CoreError::message(std::string("spell checker: the dictionary ") + language + " does not load");
    std::vector<SpellIssue> issues;
    size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const size_t n = decode_utf8_lossy(text.substr(at), c);
        if (!is_word_char(c)) {
            at += n;
            continue;
        }
        // A word runs over letters, and over an apostrophe or hyphen with a letter after it.
        size_t end = at + n;
        // In "don't" the apostrophe at byte 3 is followed by a letter, so end moves from 3 to 5
        // and the word is whole. In "dogs'" nothing follows the apostrophe, so the word ends at 4,
        // before it.
        while (end < text.size()) {
            char32_t d = 0;
            const size_t m = decode_utf8_lossy(text.substr(end), d);
            if (is_word_char(d)) {
                end += m;
                continue;
            }
            if ((d == U'\'' || d == U'\u2019' || d == U'-') && end + m < text.size()) {
                char32_t e = 0;
                const size_t k = decode_utf8_lossy(text.substr(end + m), e);
                if (is_word_char(e)) {
                    end += m + k;
                    continue;
                }
            }
            break;
        }
        const std::string word(text.substr(at, end - at));
        if (!Hunspell_spell(checker.get(), word.c_str())) {
            SpellIssue issue{at, end, {}};
            char** list = nullptr;
            const int count = Hunspell_suggest(checker.get(), &list, word.c_str());
            for (int i = 0; i < count && issue.suggestions.size() < kMostSuggestions; ++i) issue.suggestions.push_back(list[i]);
            // Hunspell owns the list and needs the full count to free it, even when only the first
            // 12 entries were copied.
            if (list) Hunspell_free_list(checker.get(), &list, count);
            issues.push_back(std::move(issue));
        }
        at = end;
    }
    return issues;
}

// Relies on the issues being in text order, so the first match is the earliest. Ignored words are
// compared byte for byte: ignoring "Foo" still reports "foo".
std::optional<SpellIssue> next_spell_check_word(const std::vector<SpellIssue>& issues, size_t position,
                                                const std::set<std::string>& ignored, std::string_view text) {
    for (const SpellIssue& issue : issues)
        if (issue.start >= position && issue.end <= text.size() &&
            !ignored.count(std::string(text.substr(issue.start, issue.end - issue.start))))
            return issue;
    return std::nullopt;
}

void start_spell_check(App& app) {
    EditSession* session = active_edit_session(app);
    if (!session) return;
    SpellCheckSession s;
    for (const LayerAtDepth& at : session->document.collect_layers())
        if (at.layer->text) s.layers.emplace_back(at.layer->id, at.layer->props.name);
    if (s.layers.empty()) {
        // A status text, not an alert: nothing went wrong, there is only nothing to check.
        app.messages.status = translate("There are no text layers");
        return;
    }
    std::reverse(s.layers.begin(), s.layers.end());  // the Layers panel's order, top first
    app.type.spell = std::move(s);
    advance_spell_check(app);
    // Advancing may have finished the check already, and then no dialog opens.
    show_dialog_for_issue(app);
}

// Answers the current word: "change" and "ignore" move on to the next, any other action ends the
// check.
void spell_dialog_action(App& app, const std::string& action) {
    if (!app.type.spell || !app.type.spell->current) return;
    SpellCheckSession& s = *app.type.spell;
    // Taken out first, so a second answer does nothing until advancing has set another word.
    const SpellIssue issue = std::exchange(s.current, std::nullopt)->first;
    if (action == "change" && s.working_copy) {
        const std::string word = s.working_copy->text.substr(issue.start, issue.end - issue.start);
        const std::string replacement = s.chosen < issue.suggestions.size() ? issue.suggestions[s.chosen] : word;
        s.working_copy->text.replace(issue.start, issue.end - issue.start, replacement);
        // The runs belonged to the old text; without them the whole layer takes the record's own
        // style.
        s.working_copy->runs.clear();
        // Past the replacement, which is not checked again: "teh" at 4 to 7 changed to "then"
        // continues from 8.
        s.position = issue.start + replacement.size();
        advance_spell_check(app);
    } else if (action == "ignore" && s.working_copy) {
        // Holds for the rest of the session, so the word is passed over in later layers too.
        s.ignored.insert(s.working_copy->text.substr(issue.start, issue.end - issue.start));
        s.position = issue.end;
        advance_spell_check(app);
    } else {
        finish_spell_check(app);
    }
}

// The index is not checked here; one past the suggestions keeps the word as it is. Each new word
// sets it back to 0.
void choose_spell_suggestion(App& app, size_t index) {
    if (app.type.spell) app.type.spell->chosen = index;
}

}  // namespace orvane
