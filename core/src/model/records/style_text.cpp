/*
 * Turns a layer style into compact JSON and back. Writing goes by way of a value tree so that the
 * blending options can join the style's own keys before printing; style and options are read back
 * by separate parses of the same text.
 */
#include "model/records/style_text.h"

#include <cmath>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "model/records/layer_style_records.h"

namespace orvane {

JsonValue serialize_layer_style(const LayerStyle& style) {
    return to_json_tree(style);
}

std::string encode_style_text(const LayerStyle& style, const std::optional<ParamMap>& blending) {
    JsonValue tree = serialize_layer_style(style);
    if (blending) {
        ParamMap finite = *blending;
        std::erase_if(finite, [](const auto& entry) { return !std::isfinite(entry.second); });
        tree.as_object().emplace_back("blending", to_json_tree(finite));
        // The new key was appended last, so the object is sorted again to keep byte order:
        // "blending" belongs between "bevel" and "color_overlay".
        sort_json_keys(tree);
    }
    return json_tree_text(tree, JsonStyle::Compact);
}

Result<std::optional<LayerStyle>> decode_style_text(std::string_view text) {
    return parse_json<std::optional<LayerStyle>>(text);
}

std::optional<ParamMap> style_text_blending(std::string_view text) {
    auto tree = parse_json<JsonValue>(text);
    if (!tree.ok() || tree->kind() != JsonValue::Kind::Object) return std::nullopt;
    const JsonValue* blending = tree->find("blending");
    if (!blending || blending->kind() != JsonValue::Kind::Object) return std::nullopt;
    auto map = parse_json_value<ParamMap>(*blending);
    if (!map.ok()) return std::nullopt;
    return std::move(map).value();
}

}  // namespace orvane
