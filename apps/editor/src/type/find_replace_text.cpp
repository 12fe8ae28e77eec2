#include "type/find_replace_text.h"

#include <vector>

#include "app/app.h"
#include "app/type_edit.h"
#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "base/utf8.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

// The text lower-cased character by character, with the byte offset in `text` of the
// character each lower-cased byte came from (one more entry: the end).
struct LoweredText {
    std::string lower;
    std::vector<size_t> source;
};

LoweredText lowered(std::string_view text) {
    LoweredText out;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const size_t n = decode_utf8_lossy(text.substr(at), c);
        const std::string piece = unicode_lowercase(text.substr(at, n));
        out.lower += piece;
        out.source.insert(out.source.end(), piece.size(), at);
        at += n;
    }
    out.source.push_back(text.size());
    return out;
}

}  // namespace

std::string replace_ignoring_case(std::string_view text, std::string_view find, std::string_view replacement) {
    const std::string needle = lowered(find).lower;
    if (needle.empty()) return std::string(text);
    const LoweredText hay = lowered(text);
    std::string out;
    size_t from = 0;  // in the lower-cased text
    size_t kept = 0;  // in the text
    // Lower-casing may change lengths (İ becomes two characters): matches are placed
    // through the characters they came from, so the rest of the text keeps its own.
    for (size_t match; (match = hay.lower.find(needle, from)) != std::string::npos;) {
        const size_t start = hay.source[match];
        size_t end_at = match + needle.size();
        while (end_at < hay.lower.size() && hay.source[end_at] == hay.source[end_at - 1]) ++end_at;  // whole characters
        const size_t end = end_at < hay.lower.size() ? hay.source[end_at] : text.size();
        if (start < kept) {  // a match inside a character already replaced
            from = match + 1;
            continue;
        }
        out.append(text.substr(kept, start - kept));
        out.append(replacement);
        kept = end;
        from = end_at;
    }
    out.append(text.substr(kept));
    return out;
}

void find_and_replace_in_type_layers(App& app, const std::string& find, const std::string& replacement) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session || find.empty()) return;
    const std::string needle = lowered(find).lower;
    std::vector<std::pair<LayerId, TextMeta>> found;
    for (const LayerAtDepth& at : session->document.collect_layers())
        if (at.layer->text && lowered(at.layer->text->text).lower.find(needle) != std::string::npos)
            found.emplace_back(at.layer->id, *at.layer->text);
    size_t changed = 0;
    for (auto& [id, text] : found) {
        text.text = replace_ignoring_case(text.text, find, replacement);
        text.runs.clear();
        if (apply_text_meta_to_type_layer(app, id, std::move(text))) ++changed;
    }
    if (changed > 1) session->merge_last_steps(changed, "Find and Replace Text");
    if (changed == 0) {
        if (found.empty()) app.messages.status = translate("The text was not found");
        return;
    }
    app.messages.status = translate("Text layers changed:") + " " + std::to_string(changed);
}

}  // namespace orvane
