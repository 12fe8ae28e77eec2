/*
 * Checks how paths, their sub-paths and their anchors are written as nested JSON and read back, in
 * object form and in array form. Unlike the text records, empty lists and false flags are written
 * out, and reading demands them again. Coordinates must survive exactly, down to the sign of zero.
 * A single bad value deep inside, whether read or written, fails the whole path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/records/vec_path_records.h"
#include "records_test_util.h"

namespace orvane::records_test {
namespace {

// Two sub-paths cover the extremes: an open one with a single anchor, and a closed one with no
// anchors, which is accepted as it stands and writes an empty list.
TEST(VecPathRecord, Golden) {
    VecPath path;
    // The quotes in the name must come out escaped, or the text would end the string early.
    path.name = "Work \"Path\"";
    SubPath open;
    // The three points are p, i and o in that order, and all three coincide here.
    open.anchors = {Anchor{{10.f, 20.f}, {10.f, 20.f}, {10.f, 20.f}}};
    open.closed = false;
    SubPath empty_closed;
    empty_closed.closed = true;
    path.subpaths = {open, empty_closed};
    EXPECT_EQ(write(path),
              "{\n"
              "  \"name\": \"Work \\\"Path\\\"\",\n"
              "  \"subpaths\": [\n"
              "    {\n"
              "      \"anchors\": [\n"
              "        {\n"
              "          \"p\": [\n"
              "            10.0,\n"
              "            20.0\n"
              "          ],\n"
              "          \"i\": [\n"
              "            10.0,\n"
              "            20.0\n"
              "          ],\n"
              "          \"o\": [\n"
              "            10.0,\n"
              "            20.0\n"
              "          ]\n"
              "        }\n"
              "      ],\n"
              "      \"closed\": false\n"
              "    },\n"
              "    {\n"
              "      \"anchors\": [],\n"
              "      \"closed\": true\n"
              "    }\n"
              "  ]\n"
              "}");
    expect_round_trip(path);
    // A path without sub-paths still writes its key, with an empty list on the same line.
    const VecPath none{"Empty", {}};
    EXPECT_EQ(write(none), "{\n  \"name\": \"Empty\",\n  \"subpaths\": []\n}");
    expect_round_trip(none);
    // Handles are absolute positions; fractions and negative coordinates pass unchanged.
    const Anchor curved{{-1.5f, 2.25f}, {-3.f, 0.f}, {1e-7f, 65504.f}};
    // A small value switches to exponent form, 1e-7, while whole numbers keep a trailing .0 so
    // that they still read as floats.
    EXPECT_EQ(write(curved, JsonStyle::Compact), R"({"p":[-1.5,2.25],"i":[-3.0,0.0],"o":[1e-7,65504.0]})");
    expect_round_trip(curved);
    // Negative zero keeps its sign.
    const Anchor zero{{-0.f, 0.f}, {}, {}};
    EXPECT_EQ(write(zero, JsonStyle::Compact), R"({"p":[-0.0,0.0],"i":[0.0,0.0],"o":[0.0,0.0]})");
    // -0 and 0 compare equal, so an equality check would pass even if the sign were lost; signbit
    // tells them apart.
    EXPECT_TRUE(std::signbit(read<Anchor>(write(zero)).p.x));
}

// An array stands for a record with its values in field order, at each level of nesting. Object
// keys may come in any order, as the nested input below does with `closed` before `anchors` and
// `o` before `p`.
TEST(VecPathRecord, ArrayFormsAndForeignKeys) {
    EXPECT_EQ(read<VecPath>(R"(["n", []])"), (VecPath{"n", {}}));
    EXPECT_EQ(read<SubPath>("[[], false]"), SubPath{});
    EXPECT_EQ(read<Anchor>("[[1, 2], [3, 4], [5, 6]]"), (Anchor{{1.f, 2.f}, {3.f, 4.f}, {5.f, 6.f}}));
    // Integer coordinates read as floats; unknown keys anywhere are skipped.
    const VecPath p = read<VecPath>(
        R"({"subpaths": [{"extra": {"a": [1]}, "closed": true, "anchors": [{"o": [0, 0], "i": [0, 0], "p": [10, 3], "z": 1}]}],
            "name": "n", "Name": 5})");
    // Stops the test on a wrong count, because the next lines index the list. That the read
    // succeeded also shows keys are case-sensitive: "Name" with the number 5 was skipped as
    // unknown, where `name` would have refused a number.
    ASSERT_EQ(p.subpaths.size(), 1u);
    EXPECT_TRUE(p.subpaths[0].closed);
    EXPECT_EQ(p.subpaths[0].anchors[0].p, (Point2f{10.f, 3.f}));
    // The document's saved paths: a list of paths.
    const std::vector<VecPath> saved{p, VecPath{"b", {}}};
    // A plain list of records needs no wrapper object around it.
    expect_round_trip(saved);
}

// A wrong scalar is reported at its last character, so "p" in quotes gives column 3, but a wrong
// object is reported one column before its brace: in {"p": {"x"... the brace is column 7 and the
// error says 6. A point of three fails as trailing characters at the third number, column 14, and
// not as a wrong length. A repeated key is refused at the closing quote of its second occurrence,
// even when both values agree. Unknown keys do not count towards the required ones, so {"x": 1}
// still lacks `name`.
TEST(VecPathRecord, ErrorTable) {
    expect_errors({
        {"sub-path without closed", read_error<SubPath>(R"({"anchors": []})"), "missing field `closed` at line 1 column 15"},
        {"sub-path without both", read_error<SubPath>(R"({})"), "missing field `anchors` at line 1 column 2"},
        {"path without subpaths", read_error<VecPath>(R"({"name": "n"})"), "missing field `subpaths` at line 1 column 13"},
        {"path without both", read_error<VecPath>(R"({"x": 1})"), "missing field `name` at line 1 column 8"},
        {"anchor without i and o", read_error<Anchor>(R"({"p": [0, 0]})"), "missing field `i` at line 1 column 13"},
        {"point as object", read_error<Anchor>(R"({"p": {"x": 0, "y": 0}})"),
         "invalid type: map, expected an array of length 2 at line 1 column 6"},
        {"point as number", read_error<Anchor>(R"({"p": 5})"),
         "invalid type: integer `5`, expected an array of length 2 at line 1 column 7"},
        {"point of one", read_error<Anchor>(R"({"p": [5]})"),
         "invalid length 1, expected an array of length 2 at line 1 column 9"},
        {"point of three", read_error<Anchor>(R"({"p": [5, 6, 7]})"), "trailing characters at line 1 column 14"},
        {"path of the wrong kind", read_error<VecPath>("\"p\""),
         "invalid type: string \"p\", expected struct VecPath at line 1 column 3"},
        {"sub-path of the wrong kind", read_error<VecPath>(R"({"subpaths": [1]})"),
         "invalid type: integer `1`, expected struct SubPath at line 1 column 15"},
        {"anchor of the wrong kind", read_error<SubPath>(R"({"anchors": [null]})"),
         "invalid type: null, expected struct Anchor at line 1 column 17"},
        {"path array of one", read_error<VecPath>(R"(["n"])"),
         "invalid length 1, expected struct VecPath with 2 elements at line 1 column 5"},
        {"sub-path array of one", read_error<SubPath>("[[]]"),
         "invalid length 1, expected struct SubPath with 2 elements at line 1 column 4"},
        {"anchor array of two", read_error<Anchor>("[[0, 0], [0, 0]]"),
         "invalid length 2, expected struct Anchor with 3 elements at line 1 column 16"},
        {"path array of three", read_error<VecPath>(R"(["n", [], 1])"), "trailing characters at line 1 column 11"},
        {"closed as number", read_error<SubPath>(R"({"anchors": [], "closed": 0})"),
         "invalid type: integer `0`, expected a boolean at line 1 column 27"},
        {"duplicate closed", read_error<SubPath>(R"({"closed": true, "closed": true})"),
         "duplicate field `closed` at line 1 column 25"},
        {"name that is no string", read_error<VecPath>(R"({"name": null})"),
         "invalid type: null, expected a string at line 1 column 13"},
        {"subpaths null", read_error<VecPath>(R"({"name": "", "subpaths": null})"),
         "invalid type: null, expected a sequence at line 1 column 29"},
    });
}

// The bad number is the x of the first point, three records down, and it still makes the write of
// the whole path fail.
TEST(VecPathRecord, NonFiniteCoordinateFailsTheWrite) {
    VecPath p{"n", {SubPath{{Anchor{{std::numeric_limits<float>::infinity(), 0.f}, {}, {}}}, false}}};
    EXPECT_EQ(write_error(p), "a number that is not finite cannot be written");
}

}  // namespace
}  // namespace orvane::records_test
