/*
 * Pins the JSON form of the text records from both sides: the exact text they write and the exact
 * messages they refuse input with. Most tests start from one minimal record, change fields on it
 * and compare the whole output, so key order, indentation and number format all count. Optional
 * keys are written only when they differ from their defaults, and reading fills those defaults
 * back in, which is what makes a short record and its round trip equal. Error cases go through a
 * table that compares message, line and column.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/records/text_records.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// Holds just the six keys that have no default. The numbers are integers on purpose: they read
// into float fields and come back as 12.0, 10.0 and 20.0.
constexpr const char* kFresh = R"({"text": "Hi", "font": "DejaVu Sans", "size": 12, "color": [0, 0, 0], "x": 10, "y": 20})";

// Twelve keys are the six required ones plus `align` to `box_width`, which are written even at
// their defaults. The other twenty fields of the record stay out while they hold their defaults,
// so a change of default or of a write rule shows up here as an extra or missing key.
TEST(TextMetaRecord, FreshRecordWritesTwelveKeys) {
    const TextMeta t = read<TextMeta>(kFresh);
    EXPECT_EQ(t.align, 0);
    EXPECT_EQ(t.antialias, 1);
    // The two scales default to 1 where the other numbers left out default to 0, so their write
    // rule has to compare with 1.
    EXPECT_EQ(t.hscale, 1.f);
    EXPECT_EQ(t.vscale, 1.f);
    EXPECT_EQ(t.box_height, 0.f);
    EXPECT_FALSE(t.bold);
    EXPECT_TRUE(t.ot.empty());
    EXPECT_TRUE(t.runs.empty());
    EXPECT_FALSE(t.warp.has_value());
    EXPECT_EQ(write(t),
              "{\n"
              "  \"text\": \"Hi\",\n"
              "  \"font\": \"DejaVu Sans\",\n"
              "  \"size\": 12.0,\n"
              "  \"color\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"x\": 10.0,\n"
              "  \"y\": 20.0,\n"
              "  \"align\": 0,\n"
              "  \"tracking\": 0.0,\n"
              "  \"leading\": 0.0,\n"
              "  \"antialias\": 1,\n"
              "  \"vertical\": false,\n"
              "  \"box_width\": 0.0\n"
              "}");
}

// Gives each optional field a value other than its default, since a field left at its default
// would vanish from the text and its place in the key order would go untested. The order checked
// is that of the record's fields, not alphabetical: `box_height` and the four style flags come
// after `warp`.
TEST(TextMetaRecord, GoldenEveryFieldSet) {
    TextMeta t = read<TextMeta>(kFresh);
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and `b` and `c` are hex digits. In the output the emoji stays as raw UTF-8 bytes while the
    // newline becomes an escape.
    t.text = "a\xF0\x9F\x98\x80" "bc\n";
    t.align = 7;
    t.tracking = -25.f;
    t.leading = 14.5f;
    t.antialias = 4;
    t.vertical = true;
    t.box_width = 200.f;
    t.angle = -0.5f;
    // Written as 1.0001, the shortest digits that give the same float, and not with the longer
    // digits of the value widened to double.
    t.hscale = 1.0001f;
    t.vscale = 0.5f;
    t.indent_left = 1.f;
    t.indent_right = 2.f;
    t.indent_first = 3.f;
    t.space_before = 4.f;
    t.space_after = 5.f;
    t.justify = 4;
    t.baseline = -2.f;
    t.caps = 2;
    t.script = 1;
    t.ot = {"-liga", "frac"};
    TextRun run;
    run.start = 2;
    run.len = 3;
    run.color = Rgb{1.f, 0.f, 0.f};
    run.font = "Serif";
    run.size = 18.f;
    // A run's flags have three states. False is a value that was set and is written, while an
    // unset flag leaves its key out, as the second run below shows with `start` and `len` alone.
    run.bold = false;
    run.italic = true;
    run.underline = true;
    run.strike = false;
    t.runs = {run, TextRun{0, 1, {}, {}, {}, {}, {}, {}, {}}};
    t.warp = TextWarp{103.f, 0.5f, -0.25f, 0.f};
    t.box_height = 80.f;
    t.bold = true;
    t.italic = true;
    t.underline = true;
    t.strike = true;
    EXPECT_EQ(write(t),
              "{\n"
              "  \"text\": \"a\xF0\x9F\x98\x80" "bc\\n\",\n"
              "  \"font\": \"DejaVu Sans\",\n"
              "  \"size\": 12.0,\n"
              "  \"color\": [\n"
              "    0.0,\n"
              "    0.0,\n"
              "    0.0\n"
              "  ],\n"
              "  \"x\": 10.0,\n"
              "  \"y\": 20.0,\n"
              "  \"align\": 7,\n"
              "  \"tracking\": -25.0,\n"
              "  \"leading\": 14.5,\n"
              "  \"antialias\": 4,\n"
              "  \"vertical\": true,\n"
              "  \"box_width\": 200.0,\n"
              "  \"angle\": -0.5,\n"
              "  \"hscale\": 1.0001,\n"
              "  \"vscale\": 0.5,\n"
              "  \"indent_left\": 1.0,\n"
              "  \"indent_right\": 2.0,\n"
              "  \"indent_first\": 3.0,\n"
              "  \"space_before\": 4.0,\n"
              "  \"space_after\": 5.0,\n"
              "  \"justify\": 4,\n"
              "  \"baseline\": -2.0,\n"
              "  \"caps\": 2,\n"
              "  \"script\": 1,\n"
              "  \"ot\": [\n"
              "    \"-liga\",\n"
              "    \"frac\"\n"
              "  ],\n"
              "  \"runs\": [\n"
              "    {\n"
              "      \"start\": 2,\n"
              "      \"len\": 3,\n"
              "      \"color\": [\n"
              "        1.0,\n"
              "        0.0,\n"
              "        0.0\n"
              "      ],\n"
              "      \"font\": \"Serif\",\n"
              "      \"size\": 18.0,\n"
              "      \"bold\": false,\n"
              "      \"italic\": true,\n"
              "      \"underline\": true,\n"
              "      \"strike\": false\n"
              "    },\n"
              "    {\n"
              "      \"start\": 0,\n"
              "      \"len\": 1\n"
              "    }\n"
              "  ],\n"
              "  \"warp\": [\n"
              "    103.0,\n"
              "    0.5,\n"
              "    -0.25,\n"
              "    0.0\n"
              "  ],\n"
              "  \"box_height\": 80.0,\n"
              "  \"bold\": true,\n"
              "  \"italic\": true,\n"
              "  \"underline\": true,\n"
              "  \"strike\": true\n"
              "}");
    // The golden text proves the writer only; this proves that the reader takes the same keys back
    // into an equal record.
    expect_round_trip(t);
}

// The rules that leave keys out use plain float equality with no tolerance, so a value next to the
// default still has to be written.
TEST(TextMetaRecord, WriteRulesCompareExactly) {
    TextMeta t = read<TextMeta>(kFresh);
    t.angle = -0.f;  // negative zero counts as 0
    t.hscale = 1.f;
    t.warp.reset();
    // With angle at -0, hscale at 1 and no warp, the record must give the same text as an
    // untouched one.
    EXPECT_EQ(write(t), write(read<TextMeta>(kFresh)));
    t.hscale = 1.0001f;
    // As `hscale` is the only optional key here, it directly follows `box_width` and closes the
    // object.
    EXPECT_NE(write(t, JsonStyle::Compact).find(R"("box_width":0.0,"hscale":1.0001})"), std::string::npos);
    // A null warp reads as none and is not written back.
    std::string with_null = kFresh;
    // Inserting at size() - 1 puts the extra keys just before the closing brace of the fresh
    // record.
    with_null.insert(with_null.size() - 1, R"(, "warp": null, "runs": [{"start": 0, "len": 0, "bold": null}])");
    const TextMeta n = read<TextMeta>(with_null);
    EXPECT_FALSE(n.warp.has_value());
    ASSERT_EQ(n.runs.size(), 1u);
    EXPECT_FALSE(n.runs[0].bold.has_value());
    EXPECT_EQ(write(n, JsonStyle::Compact).find("warp"), std::string::npos);
    // A run that sets nothing writes start and len only; reading an array form of a run.
    EXPECT_EQ(write(TextRun{5, 6, {}, {}, {}, {}, {}, {}, {}}, JsonStyle::Compact), R"({"start":5,"len":6})");
    // Array values are assigned in field order: 1 is start, 2 is len, then colour and font. The
    // array may stop there because the remaining five fields are optional.
    const TextRun r = read<TextRun>(R"([1, 2, [0, 0, 1], "Mono"])");
    EXPECT_EQ(r.font, std::optional<std::string>("Mono"));
    EXPECT_FALSE(r.size.has_value());
    // An array form of the record with its six required values.
    EXPECT_EQ(read<TextMeta>(R"(["Hi", "DejaVu Sans", 12, [0, 0, 0], 10, 20])"), read<TextMeta>(kFresh));
}

// Columns count from 1 and point at the last character read. In {"align": 256} the 6 is column 13.
// A list that is too short fails at its closing bracket, one that is too long at the first surplus
// value: the fifth 0 of `warp` is column 23. Values are checked as they are read and missing keys
// only at the closing brace, so {"align": 1.5} reports the bad type and not the absent `text`. Of
// several missing keys, the first in field order is named.
TEST(TextMetaRecord, ErrorTable) {
    expect_errors({
        {"missing y", read_error<TextMeta>(R"({"text": "", "font": "", "size": 1, "color": [0, 0, 0], "x": 0})"),
         "missing field `y` at line 1 column 63"},
        {"missing all names text", read_error<TextMeta>(R"({"align": 1})"), "missing field `text` at line 1 column 12"},
        {"fractional align", read_error<TextMeta>(R"({"align": 1.5})"),
         "invalid type: floating point `1.5`, expected u8 at line 1 column 13"},
        {"align 256", read_error<TextMeta>(R"({"align": 256})"),
         "invalid value: integer `256`, expected u8 at line 1 column 13"},
        {"warp of three", read_error<TextMeta>(R"({"warp": [0, 0, 0]})"),
         "invalid length 3, expected an array of length 4 at line 1 column 18"},
        {"warp of five", read_error<TextMeta>(R"({"warp": [0, 0, 0, 0, 0]})"), "trailing characters at line 1 column 23"},
        {"warp as object", read_error<TextMeta>(R"({"warp": {}})"),
         "invalid type: map, expected an array of length 4 at line 1 column 9"},
        {"null runs", read_error<TextMeta>(R"({"runs": null})"),
         "invalid type: null, expected a sequence at line 1 column 13"},
        {"null ot", read_error<TextMeta>(R"({"ot": null})"), "invalid type: null, expected a sequence at line 1 column 11"},
        {"run without len", read_error<TextMeta>(R"({"runs": [{"start": 0}]})"), "missing field `len` at line 1 column 22"},
        {"run without start", read_error<TextRun>(R"({"len": 0})"), "missing field `start` at line 1 column 10"},
        {"negative run start", read_error<TextRun>(R"({"start": -1})"),
         "invalid value: integer `-1`, expected u32 at line 1 column 12"},
        {"run start beyond 32 bits", read_error<TextRun>(R"({"start": 4294967296})"),
         "invalid value: integer `4294967296`, expected u32 at line 1 column 20"},
        {"run of the wrong kind", read_error<TextMeta>(R"({"runs": [true]})"),
         "invalid type: boolean `true`, expected struct TextRun at line 1 column 14"},
        {"run array too short", read_error<TextRun>("[1]"),
         "invalid length 1, expected struct TextRun with 9 elements at line 1 column 3"},
        {"record of the wrong kind", read_error<TextMeta>("1"),
         "invalid type: integer `1`, expected struct TextMeta at line 1 column 1"},
        {"record array too short", read_error<TextMeta>(R"(["t", "f", 12, [0, 0, 0], 1])"),
         "invalid length 5, expected struct TextMeta with 32 elements at line 1 column 28"},
        {"colour of two", read_error<TextMeta>(R"({"color": [0, 0]})"),
         "invalid length 2, expected an array of length 3 at line 1 column 16"},
        {"string for the size", read_error<TextMeta>(R"({"size": "12"})"),
         "invalid type: string \"12\", expected f32 at line 1 column 13"},
        {"duplicate text", read_error<TextMeta>(R"({"text": "a", "text": "a"})"),
         "duplicate field `text` at line 1 column 20"},
    });
}

// JSON has no form for infinity or NaN, so the write as a whole fails, also when the number sits
// inside an array. The record is read afresh before each step so that just one bad value is
// present at a time.
TEST(TextMetaRecord, NonFiniteValuesFailTheWrite) {
    TextMeta t = read<TextMeta>(kFresh);
    t.warp = TextWarp{0.f, std::numeric_limits<float>::infinity(), 0.f, 0.f};
    EXPECT_EQ(write_error(t), "a number that is not finite cannot be written");
    t = read<TextMeta>(kFresh);
    t.angle = std::numeric_limits<float>::quiet_NaN();  // not 0, so written: refused
    EXPECT_EQ(write_error(t), "a number that is not finite cannot be written");
    t = read<TextMeta>(kFresh);
    // The byte 0xFF cannot occur anywhere in UTF-8, so this one-byte text is refused.
    t.text = "\xff";
    EXPECT_EQ(write_error(t), "text is not valid UTF-8 and cannot be written");
}

}  // namespace
}  // namespace orvane::records_test
