/*
 * Finds a tool's hint by its id, translates it and then replaces the key names in the result.
 * Tools that work alike share one sentence and thus one translation, and an id that is not in the
 * table gives an empty string. Because the replacing comes last, the lookup sees the sentence
 * exactly as written here, and a translation must keep the same key words for them to be replaced.
 */
#include "ui/tool_hints.h"

#include "base/text/text_lookup.h"

namespace orvane::ui {

namespace {

struct Hint {
    std::string_view tool;
    const char* english;
};

// These sentences are also the lookup keys, so rewording one here cuts it off from translations
// stored under the old wording.
constexpr const char* kMove = "Click and drag to move layer or selection. Use Shift, Opt, and Cmd for additional options.";
constexpr const char* kType = "Click to type point text, or click and drag for a paragraph. Press Esc to cancel.";
constexpr const char* kLasso = "Click and drag to draw a freehand selection. Use Shift and Opt for additional options.";
constexpr const char* kPaint = "Click and drag to paint using foreground color. Use Shift, Opt, and Cmd for additional options.";
constexpr const char* kPick = "Click on an area of color to select it. Use Shift and Opt for additional options.";
constexpr const char* kSource = "Opt-click to set the source, then click and drag to paint.";
constexpr const char* kMarquee = "Click and drag to make a selection. Use Shift, Opt, and Cmd for additional options.";

// Written once with another platform's key names; the healing tools by their catalogue ids.
constexpr Hint kHints[] = {
    {"move", kMove},
    {"crop", "Drag the crop handles or the image; press Return to crop. Use Shift and Opt for additional options."},
    {"type", kType}, {"type_vertical", kType},
    {"zoom", "Click to zoom in. Use Opt to zoom out, and drag to zoom into an area."},
    {"hand", "Click and drag to move the image in its window."},
    {"lasso", kLasso}, {"lasso_polygon", kLasso}, {"lasso_magnetic", kLasso},
    {"brush", kPaint}, {"pencil", kPaint},
    {"eraser", "Click and drag to erase pixels. Use Shift, Opt, and Cmd for additional options."},
    {"gradient", "Click and drag to draw a gradient. Use Shift to constrain the angle."},
    {"magic_wand", kPick}, {"quick_select", kPick}, {"object_select", kPick},
    {"eyedropper", "Click to pick a foreground color. Use Opt for the background color."},
    {"clone_stamp", kSource}, {"heal", kSource}, {"spot_heal", kSource},
    {"marquee_rect", kMarquee}, {"marquee_ellipse", kMarquee},
};

// Searching resumes after the inserted text, so a replacement that contains `from` is not replaced
// again. `from` must not be empty, as it would then match at every position and the loop would not
// end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string tool_hint_text(std::string_view tool_id) {
    for (const Hint& h : kHints) {
        if (h.tool != tool_id) continue;
        std::string text = translate(h.english);
        // Plain case-sensitive matching inside words: "Opt-click" becomes "Alt-click" and
        // "options" stays, but a hint with a word such as "Options" would come out as "Altions".
        replace_all(text, "Opt", "Alt");
        replace_all(text, "Cmd", "Ctrl");
        replace_all(text, "Return", "Enter");
        return text;
    }
    return {};
}

}  // namespace orvane::ui
