/*
 * Builds a text record by writing six values as compact JSON and parsing that text back, so that
 * the reader supplies every other field. Writing and reading can each fail, and both errors carry
 * the same prefix.
 */
#include "model/text_meta_new.h"

#include "base/json/json_record.h"
#include "model/records/text_records.h"

namespace orvane {

Result<TextMeta> text_meta_new(const std::string& text, const std::string& font, float size, const Rgb& color,
                               float x, float y) {
    JsonWriter w(JsonStyle::Compact);
    w.begin_object();
    w.key("text");
    w.string(text);
    w.key("font");
    w.string(font);
    w.key("size");
    w.f32(size);
    w.key("color");
    w.begin_array();
    for (float c : {color.r, color.g, color.b}) w.f32(c);
    w.end_array();
    w.key("x");
    w.f32(x);
    w.key("y");
    w.f32(y);
    w.end_object();
    // The writer's error is collected here, after the last value, so the calls above need no
    // checks.
    Result<std::string> json = std::move(w).finish();
    if (!json) return CoreError::message("TextMeta from its required fields: " + json.error().english_message());
    Result<TextMeta> meta = parse_json<TextMeta>(*json);
    if (!meta) return CoreError::message("TextMeta from its required fields: " + meta.error().english_message());
    return meta;
}

}  // namespace orvane
