/*
 * Maps a type layer's text record to and from JSON, along with its styled ranges and its warp. The
 * warp has a hand-written codec because it is stored as a bare array instead of an object with
 * keys; the records use field lists. The codec stands ahead of the TextMeta list, since a template
 * specialisation has to be declared before anything instantiates it.
 */
#pragma once
// JSON field lists of a type layer's text record and its styled ranges.
//
// TextMeta writes its first twelve keys always (text … box_width), the other twenty only
// while they differ from their defaults (numbers compared exactly, so -0 counts as 0).
// A warp is an array of exactly four numbers [style, bend, horizontal, vertical]; null
// reads as no warp. A run writes start and len, then each property it sets.
#include <array>

#include "model/records/record_values.h"
#include "model/text_meta.h"

namespace orvane {

template <>
struct JsonCodec<TextWarp> {
    // Reads into a local array first, so a failed read leaves the caller's warp as it was.
    static bool read(JsonIn& in, TextWarp& out) {
        std::array<float, 4> v{};
        if (!json_read(in, v)) return false;
        // Positions alone carry the meaning here, so this order has to stay the same as in the
        // write loop below.
        out = TextWarp{v[0], v[1], v[2], v[3]};
        return true;
    }
    static void write(JsonWriter& w, const TextWarp& warp) {
        w.begin_array();
        // The style goes out as a float like the other three numbers. The braced list needs all
        // four members to share one type.
        for (float f : {warp.style, warp.bend, warp.horizontal, warp.vertical}) w.f32(f);
        w.end_array();
    }
};

// A run that sets only a colour is written with just the keys start, len and color. The list does
// not tie start and len to the length of the text.
ORVANE_JSON_RECORD(TextRun,
                   json::required("start", &TextRun::start),
                   json::required("len", &TextRun::len),
                   json::defaulted("color", &TextRun::color).skip_if_default(),
                   json::defaulted("font", &TextRun::font).skip_if_default(),
                   json::defaulted("size", &TextRun::size).skip_if_default(),
                   json::defaulted("bold", &TextRun::bold).skip_if_default(),
                   json::defaulted("italic", &TextRun::italic).skip_if_default(),
                   json::defaulted("underline", &TextRun::underline).skip_if_default(),
                   json::defaulted("strike", &TextRun::strike).skip_if_default());

// A third argument is the value a missing key reads as, and also what skip_if_default compares
// with: an hscale of 1 is left out and comes back as 1, while 0.5 is written. Changing such a
// default would therefore change the meaning of texts already saved without the key. The keys from
// align to box_width may be missing on reading although they are written every time.
ORVANE_JSON_RECORD(TextMeta,
                   json::required("text", &TextMeta::text),
                   json::required("font", &TextMeta::font),
                   json::required("size", &TextMeta::size),
                   json::required("color", &TextMeta::color),
                   json::required("x", &TextMeta::x),
                   json::required("y", &TextMeta::y),
                   json::defaulted("align", &TextMeta::align),
                   json::defaulted("tracking", &TextMeta::tracking),
                   json::defaulted("leading", &TextMeta::leading),
                   json::defaulted("antialias", &TextMeta::antialias, uint8_t(1)),
                   json::defaulted("vertical", &TextMeta::vertical),
                   json::defaulted("box_width", &TextMeta::box_width),
                   json::defaulted("angle", &TextMeta::angle).skip_if_default(),
                   json::defaulted("hscale", &TextMeta::hscale, 1.f).skip_if_default(),
                   json::defaulted("vscale", &TextMeta::vscale, 1.f).skip_if_default(),
                   json::defaulted("indent_left", &TextMeta::indent_left).skip_if_default(),
                   json::defaulted("indent_right", &TextMeta::indent_right).skip_if_default(),
                   json::defaulted("indent_first", &TextMeta::indent_first).skip_if_default(),
                   json::defaulted("space_before", &TextMeta::space_before).skip_if_default(),
                   json::defaulted("space_after", &TextMeta::space_after).skip_if_default(),
                   json::defaulted("justify", &TextMeta::justify).skip_if_default(),
                   json::defaulted("baseline", &TextMeta::baseline).skip_if_default(),
                   json::defaulted("caps", &TextMeta::caps).skip_if_default(),
                   json::defaulted("script", &TextMeta::script).skip_if_default(),
                   json::defaulted("ot", &TextMeta::ot).skip_if_default(),
                   json::defaulted("runs", &TextMeta::runs).skip_if_default(),
                   json::defaulted("warp", &TextMeta::warp).skip_if_default(),
                   json::defaulted("box_height", &TextMeta::box_height).skip_if_default(),
                   json::defaulted("bold", &TextMeta::bold).skip_if_default(),
                   json::defaulted("italic", &TextMeta::italic).skip_if_default(),
                   json::defaulted("underline", &TextMeta::underline).skip_if_default(),
                   json::defaulted("strike", &TextMeta::strike).skip_if_default());

}  // namespace orvane
