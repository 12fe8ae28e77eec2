// Photoshop action files: fixtures built by python3's struct module at test time, so the
// layout comes from outside our own writer; events both ways, foreign steps kept byte
// for byte (checked with cmp), the limits and the failures.
#include <gtest/gtest.h>

#include "io/atn/action_set_file.h"
#include "io/atn/photoshop_events.h"
#include "io/descriptor/descriptor_bytes.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;
// Failures are compared as whole strings, this prefix plus one reason, so rewording either part in
// the reader breaks the tests below.
const std::string kPrefix = "not a Photoshop actions (.atn) file: ";
// An absolute path, so the interpreter that runs does not depend on PATH.
constexpr const char* kPython = "/usr/bin/python3";

// Writes the fixture files named on its command line into the folder given first.
constexpr const char* kFixtures = R"PY(import struct, sys, os
out = sys.argv[1]
def u32(v): return struct.pack('>I', v)
def ustr(s): return u32(len(s) + 1) + ''.join(s).encode('utf-16-be') + b'\0\0'
def ident(s): return (u32(0) if len(s) == 4 else u32(len(s))) + s.encode()
def bstr(s): return u32(len(s)) + s.encode()
def desc(cls, items): return ustr('') + ident(cls) + u32(len(items)) + b''.join(ident(k) + v for k, v in items)
def untf(unit, v): return b'UntF' + unit.encode() + struct.pack('>d', v)
def enum(t, v): return b'enum' + ident(t) + ident(v)
def step(event, name, items=None, kind=b'long', enabled=1, dialog=0):
    head = struct.pack('>BBBB', 0, enabled, dialog, 0) + kind
    head += event.encode() if kind == b'long' else bstr(event)
    head += bstr(name)
    if items is None: return head + u32(0)
    return head + struct.pack('>iI', -1, 16) + desc('null', items)
def action(name, steps): return struct.pack('>HBBH', 0, 0, 0, 0) + ustr(name) + b'\0' + u32(len(steps)) + b''.join(steps)
def aset(name, actions, count=None):
    return u32(16) + ustr(name) + b'\1' + u32(len(actions) if count is None else count) + b''.join(actions)
foreign1 = step('Xyz ', 'Some Plugin', [('Amnt', b'long' + struct.pack('>i', 7)),
    ('Nest', b'Objc' + desc('Thng', [('list', b'VlLs' + u32(2) + b'doub' + struct.pack('>d', 1.5) + b'TEXT' + ustr('x'))])),
    ('Ref ', b'obj ' + u32(1) + b'Enmr' + ustr('') + ident('Chnl') + ident('Chnl') + ident('Rd  '))])
foreign2 = step('levelsAdjustment', 'Levels', [('Gmm ', b'doub' + struct.pack('>d', 1.2))], kind=b'TEXT', enabled=0, dialog=1)
foreign3 = step('Plc ', 'Place', None)
files = {
  'mixed.atn': aset('Set', [action('One', [
      step('GsnB', 'Gaussian Blur', [('Rds ', untf('#Pxl', 4.5))]),
      step('AdNs', 'Add Noise', [('Dstr', enum('Dstr', 'Gsn ')), ('Nose', untf('#Prc', 12.5)), ('Mnch', b'bool\1')]),
      step('AdNs', 'Add Noise', [('Dstr', enum('Dstr', 'Wild'))]),
      foreign1,
      step('Blr ', 'Blur', None),
      step('boxblur', 'Box Blur', [('Rds ', untf('#Prc', 3.0))], kind=b'TEXT', dialog=1),
      step('GsnB', 'Gaussian Blur', [('Rds ', b'TEXT' + ustr('4'))])])]),
  'foreign.atn': aset('Kept', [action('A', [foreign1, foreign2]), action('B', [foreign3])]),
  'many.atn': aset('Many', [action('a', [])] * 10001),
  'enum.atn': aset('E', [action('a', [struct.pack('>BBBB', 0, 1, 0, 0) + b'enum' + b'GsnB' + bstr('x') + u32(0)])]),
  'cut.atn': aset('C', [action('a', [step('GsnB', 'Gaussian Blur', [('Rds ', untf('#Pxl', 4.5))])])])[:-5],
  'badvalue.atn': aset('V', [action('a', [step('GsnB', 'G', [('Rds ', b'Untf' + b'#Pxl' + struct.pack('>d', 1))])])]),
}
for name, data in files.items():
    open(os.path.join(out, name), 'wb').write(data)
)PY";

// Runs the fixture script anew for each test, in a folder of its own, since googletest builds a
// new fixture object per test. SetUp sets ready as its last act, so any early return leaves it
// false, and the tests look at it before they open a file.
class AtnFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        // Asks for a trivial import first, so that a missing interpreter is told apart from a
        // fault in the fixture script.
        ORVANE_REQUIRE_PEER(test::tool_answers({kPython, "-c", "import struct"}, "python3"));
        // With -c Python puts "-c" in sys.argv[0], so the folder arrives as sys.argv[1], where the
        // script looks for it.
        const auto run = test::run_tool({kPython, "-c", kFixtures, dir.path().string()});
        ASSERT_TRUE(test::succeeded(run, "fixture script"));
        ready = true;
    }
    Bytes fixture(const char* name) const { return test::read_bytes(dir.file(name)); }
    test::TempDir dir;
    bool ready = false;
};

// The indexes below follow the order of the steps in mixed.atn: two readable filters, an unlisted
// enumeration value, a foreign event, a step without a descriptor, a text event id and a radius of
// the wrong type.
TEST_F(AtnFixtures, EventsBecomeCommandsWithParameters) {
    if (!ready) return;
    auto set = read_action_set_file(fixture("mixed.atn"));
    ASSERT_TRUE(set.ok()) << set.error().text();
    EXPECT_EQ(set->name, "Set");
    ASSERT_EQ(set->actions.size(), 1u);
    const auto& steps = set->actions[0].steps;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].id, "filter.blur.gaussian");
    // Exact comparison is sound here because 4.5, like 12.5 and 3 below, has an exact binary float
    // form.
    EXPECT_EQ(steps[0].params, (ParamMap{{"radius", 4.5f}}));
    EXPECT_FALSE(steps[0].foreign);
    // Parameters are floats whatever their type in the file: the enumeration value "Gsn " reads as
    // 1 and the true boolean as 1. Comparing the whole map also catches a stray extra key.
    EXPECT_EQ(steps[1].params, (ParamMap{{"amount", 12.5f}, {"distribution", 1.f}, {"mono", 1.f}}));
    // An enumeration value the row does not list leaves its parameter unset: no params at all.
    EXPECT_EQ(steps[2].id, "filter.noise.add");
    EXPECT_FALSE(steps[2].params);
    // An event outside the table keeps its id behind a "photoshop." prefix, including the trailing
    // space that fills its four characters.
    EXPECT_EQ(steps[3].id, "photoshop.Xyz ");
    ASSERT_TRUE(steps[3].foreign);
    EXPECT_EQ(steps[3].foreign->name, "Some Plugin");
    // The step does carry a descriptor (an integer, a nested object, a reference), but its
    // contents stay with the foreign record and are not offered as parameters.
    EXPECT_FALSE(steps[3].params);
    EXPECT_EQ(steps[4].id, "filter.blur.blur");
    // This step was written with a zero where a descriptor would begin, which reads as no
    // parameters.
    EXPECT_FALSE(steps[4].params);
    // A "#Prc" radius reads as well; the dialog flag travels.
    EXPECT_EQ(steps[5].id, "filter.blur.box");
    EXPECT_EQ(steps[5].params, (ParamMap{{"radius", 3.f}}));
    EXPECT_TRUE(steps[5].dialog);
    // The radius is stored as the text "4" instead of a number. A value of a known but unsuitable
    // type drops the parameter and does not fail the file.
    EXPECT_FALSE(steps[6].params);
}

// Between them the three steps cover nested values, a text event id, a disabled step with its
// dialog on, and a step without a descriptor. The set and action headers are compared too, as cmp
// sees the whole file.
TEST_F(AtnFixtures, ForeignStepsWriteBackByteForByte) {
    if (!ready) return;
    auto set = read_action_set_file(fixture("foreign.atn"));
    ASSERT_TRUE(set.ok()) << set.error().text();
    ASSERT_EQ(set->actions.size(), 2u);
    // An id given as text gets the same prefix as a four-character one.
    EXPECT_EQ(set->actions[0].steps[1].id, "photoshop.levelsAdjustment");
    EXPECT_FALSE(set->actions[0].steps[1].enabled);
    EXPECT_TRUE(set->actions[0].steps[1].dialog);
    const EncodedActionSet encoded = encode_action_set(*set);
    // A foreign step can be written back from what was kept of it, so none counts as left out.
    EXPECT_EQ(encoded.left_out, 0u);
    const auto ours = dir.file("ours.atn");
    test::write_bytes(ours, encoded.bytes);
    ORVANE_REQUIRE_PEER(test::tool_present("cmp", "diffutils"));
    // cmp exits with a failure at the first difference and prints its byte offset, which the
    // message below passes on.
    const auto cmp = test::run_tool({"cmp", dir.file("foreign.atn").string(), ours.string()});
    EXPECT_TRUE(test::succeeded(cmp, "cmp")) << cmp.out;
}

TEST_F(AtnFixtures, LimitsAndFailures) {
    if (!ready) return;
    auto many = read_action_set_file(fixture("many.atn"));
    ASSERT_TRUE(many.ok());
    // The file declares and holds 10001 actions. The reader keeps the first 10000 and still
    // succeeds; the excess is not an error.
    EXPECT_EQ(many->actions.size(), 10000u);
    // The event tag here is "enum", while the steps that read well use "long" or "TEXT".
    auto bad_kind = read_action_set_file(fixture("enum.atn"));
    ASSERT_FALSE(bad_kind.ok());
    EXPECT_EQ(bad_kind.error().text(), kPrefix + "unknown event kind");
    // Five bytes are cut from the end, so only three of the eight bytes of the last double remain.
    auto cut = read_action_set_file(fixture("cut.atn"));
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().text(), kPrefix + "truncated");
    // The tag "Untf" differs from "UntF" in the case of its last letter alone. An unknown tag
    // gives no length to skip by, so the whole file is refused, unlike the unsuitable text radius
    // above.
    auto bad_value = read_action_set_file(fixture("badvalue.atn"));
    ASSERT_FALSE(bad_value.ok());
    EXPECT_EQ(bad_value.error().text(), kPrefix + "unknown descriptor value");
}

TEST(AtnReader, Headers) {
    // Three bytes cannot hold the four-byte version number that opens the file.
    auto three = read_action_set_file(Bytes{0, 0, 0});
    ASSERT_FALSE(three.ok());
    EXPECT_EQ(three.error().text(), kPrefix + "truncated");
    // Complete apart from its version: 15, an empty name (length 1 for the terminator), the flag
    // byte and zero actions. Version is therefore the sole ground for refusal.
    auto v15 = read_action_set_file(Bytes{0, 0, 0, 15, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0});
    ASSERT_FALSE(v15.ok());
    EXPECT_EQ(v15.error().text(), kPrefix + "only version 16 (Photoshop CS3 and later) is read");
    // The same layout with version 16 and no actions is a valid, empty set.
    auto empty = read_action_set_file(test::DescBytes().u32(16).ustr("Nothing").u8(1).u32(0).b);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->name, "Nothing");
    EXPECT_TRUE(empty->actions.empty());
}

TEST(AtnWriter, StepsWithoutEventsAreLeftOutAndCounted) {
    ActionSet set{"S", {Action{"A", {ActionStep{"filter.blur.motion", ParamMap{{"angle", 12.5f}, {"distance", 3.f}}, true, false, std::nullopt},
                                     ActionStep{"image.adjust.levels", ParamMap{{"gamma", 1.2f}}, true, false, std::nullopt},
                                     ActionStep{"filter.noise.add", ParamMap{{"distribution", 7.f}, {"mono", 0.49f}}, true, true, std::nullopt},
                                     ActionStep{"filter.blur.blur", std::nullopt, true, false, std::nullopt},
                                     ActionStep{"filter.noise.add", ParamMap{}, true, false, std::nullopt}}}}};
    const EncodedActionSet encoded = encode_action_set(set);
    // Only the levels step has no event to be written as. The later steps move up one place, so
    // steps[1] below is the noise step that was third here.
    EXPECT_EQ(encoded.left_out, 1u);
    auto back = read_action_set_file(encoded.bytes);
    ASSERT_TRUE(back.ok()) << back.error().text();
    const auto& steps = back->actions[0].steps;
    ASSERT_EQ(steps.size(), 4u);
    // The angle is stored as a whole number: 12.5 comes back as 13, so a half goes up and not to
    // the even 12.
    EXPECT_EQ(steps[0].params, (ParamMap{{"angle", 13.f}, {"distance", 3.f}}));
    // Values that the event cannot express are brought into range: distribution 7 comes back as 1,
    // and mono 0.49, below one half, as false.
    EXPECT_EQ(steps[1].params, (ParamMap{{"distribution", 1.f}, {"mono", 0.f}}));
    EXPECT_TRUE(steps[1].dialog);
    EXPECT_FALSE(steps[2].params);
    // Parameters given but none of the rows: an empty descriptor, read back as no params.
    EXPECT_EQ(steps[3].id, "filter.noise.add");
    EXPECT_FALSE(steps[3].params);
    // The step count field says 4, and the angle went out as a "long".
    const Bytes motion = test::DescBytes().id("Angl").raw("long").u32(13).b;
    EXPECT_NE(std::search(encoded.bytes.begin(), encoded.bytes.end(), motion.begin(), motion.end()), encoded.bytes.end());
}

TEST(AtnEvents, TableLookups) {
    // Pins the table's size: whoever adds or removes an event has to change this number too.
    EXPECT_EQ(photoshop_events().size(), 23u);
    EXPECT_EQ(photoshop_event_for_command("image.adjust.vibrance")->event_id, "vibrance");
    // A command without an event gives null, which is the case the writer test above counts as
    // left out.
    EXPECT_EQ(photoshop_event_for_command("image.adjust.levels"), nullptr);
    EXPECT_EQ(photoshop_event_for_id("Mdn ")->display_name, "Median");
    // Ids are matched with their case, so "mdn " does not find "Mdn ".
    EXPECT_EQ(photoshop_event_for_id("mdn "), nullptr);
}

}  // namespace
}  // namespace orvane
