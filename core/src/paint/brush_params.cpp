/*
 * Looks up a tool id's stroke kind and a kind's undo label, each from a fixed table that depends
 * on nothing but the argument.
 */
#include "paint/brush_params.h"

#include <map>

namespace orvane {

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* brush_tool_label(BrushToolKind kind) {
    switch (kind) {
        case BrushToolKind::Brush: return "Brush";
        case BrushToolKind::Eraser: return "Eraser";
        case BrushToolKind::CloneStamp: return "Clone Stamp";
        case BrushToolKind::Healing:
        case BrushToolKind::PatternHealing:
        case BrushToolKind::SpotHealing: return "Healing Brush";
        case BrushToolKind::HistoryBrush: return "History Brush";
        case BrushToolKind::Blur: return "Blur Tool";
        case BrushToolKind::Sharpen: return "Sharpen Tool";
        case BrushToolKind::Smudge: return "Smudge Tool";
        case BrushToolKind::Dodge: return "Dodge Tool";
        case BrushToolKind::Burn: return "Burn Tool";
        case BrushToolKind::Sponge: return "Sponge Tool";
        case BrushToolKind::ColorReplacement: return "Color Replacement Tool";
        case BrushToolKind::BackgroundEraser: return "Background Eraser";
        case BrushToolKind::MixerBrush: return "Mixer Brush";
        case BrushToolKind::PatternStamp: return "Pattern Stamp";
        case BrushToolKind::ArtHistory: return "Art History Brush";
    }
    // Reached only by a value outside the enumerators, such as BrushToolKind(18); without a
    // default case, compilers can warn about a new kind that has no label.
    return "Brush";
}

BrushToolKind brush_tool_kind_for_tool(const std::string& tool_id) {
    // Built on the first call and const afterwards, so concurrent lookups need no lock. No id maps
    // to PatternHealing: "heal" gives Healing.
    static const std::map<std::string, BrushToolKind> kinds{
        {"eraser", BrushToolKind::Eraser},
        {"clone_stamp", BrushToolKind::CloneStamp},
        {"heal", BrushToolKind::Healing},
        {"spot_heal", BrushToolKind::SpotHealing},
        {"history_brush", BrushToolKind::HistoryBrush},
        {"blur", BrushToolKind::Blur},
        {"sharpen", BrushToolKind::Sharpen},
        {"smudge", BrushToolKind::Smudge},
        {"dodge", BrushToolKind::Dodge},
        {"burn", BrushToolKind::Burn},
        {"sponge", BrushToolKind::Sponge},
        {"color_replacement", BrushToolKind::ColorReplacement},
        {"background_eraser", BrushToolKind::BackgroundEraser},
        {"mixer_brush", BrushToolKind::MixerBrush},
        {"pattern_stamp", BrushToolKind::PatternStamp},
        {"art_history", BrushToolKind::ArtHistory},
    };
    const auto it = kinds.find(tool_id);
    // Matching is exact and case-sensitive: "eraser" gives Eraser, while "Eraser", an empty id or
    // "brush" itself falls back to Brush.
    return it == kinds.end() ? BrushToolKind::Brush : it->second;
}

}  // namespace orvane
