// Photoshop gradient files: hand-built files for the reader, the built-in library
// through the writer and back, and psd-tools reading what the writer wrote.
#include "io/grd/grd_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../descriptor/descriptor_bytes.h"
#include "model/gradient_library.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using test::DescBytes;

// Feeds hand-built descriptor bytes to the reader, sends the built-in library through the writer
// and the reader, and lets psd-tools parse the written bytes. The header made here is 10 bytes
// long: a signature, the 16-bit version 5 and the 32-bit descriptor version 16. The helpers append
// the preset list and, on request, a hierarchy that gives the presets their groups. The counts
// passed to head and u32 are written as they stand, so they must match the items that follow.
DescBytes grd_header() { return DescBytes().raw("8BGR").u16(5).u32(16); }

// A "Grdn" preset element holding a "Grad" object with the given form and stops.
void preset(DescBytes& d, std::string_view name, std::string_view form, bool with_stops) {
    // The inner count covers name and form, plus smoothness, colour stops and transparency stops
    // when there are any: 5 or 2.
    d.raw("Objc").head("Grdn", 1).key("Grad", "Objc").head("Grdn", with_stops ? 5 : 2);
    d.text("Nm  ", name);
    d.key("GrdF", "enum").id("GrdF").id(form);
    if (!with_stops) return;
    // Stored in 4096ths: 2048 is read as a smoothness of 0.5.
    d.doub("Intr", 2048.0);
    // Three list items give two stops, since the last item is not an object.
    d.key("Clrs", "VlLs").u32(3);
    // A foreground stop with no colour at the middle, with a mid-point of 50.
    d.raw("Objc").head("Clrt", 3).key("Type", "enum").id("Clry").id("FrgC");
    // 2048 / 4096 puts the stop at 0.5 and 50 percent gives a mid-point of 0.5. It is written
    // ahead of the stop at 0, so the reader has to sort.
    d.key("Lctn", "long").u32(2048).key("Mdpn", "long").u32(50);
    // An own-colour stop at 0, mid-point 25.
    d.raw("Objc").head("Clrt", 4).key("Clr ", "Objc").head("RGBC", 3).doub("Rd  ", 255).doub("Grn ", 0).doub("Bl  ", 51);
    d.key("Type", "enum").id("Clry").id("UsrS").key("Lctn", "long").u32(0).key("Mdpn", "long").u32(25);
    d.raw("long").u32(1);  // not an object: skipped
    // One stop at the far end, 4096, with 40 percent opacity; the reader turns it into two stops
    // with alpha 0.4.
    d.key("Trns", "VlLs").u32(1);
    d.raw("Objc").head("TrnS", 2).key("Opct", "UntF").raw("#Prc").f64(40).key("Lctn", "long").u32(4096);
}

std::vector<uint8_t> custom_noise_custom(bool with_hierarchy) {
    // The noise preset stands between two ordinary ones, so a reader that skips it without using
    // up its hierarchy entry would give the last gradient the wrong group.
    DescBytes d = grd_header();
    d.head("null", 1).key("GrdL", "VlLs").u32(3);
    preset(d, "$$$/Gradients/Blue=Blue", "CstS", true);
    preset(d, "Static", "ClNs", false);
    // The name is what follows the last equals sign, so this one reads as Red and not as B=Red.
    preset(d, "$$$/A=B=Red", "CstS", true);
    if (with_hierarchy) {
        d.raw("8BIMphry").u32(0).u32(16);
        // Eight entries: two groups, two group ends, three presets and one plain number.
        d.head("null", 1).key("hierarchy", "VlLs").u32(8);
        d.raw("Objc").head("Grup", 1).text("Nm  ", "First");
        d.raw("Objc").head("preset", 0);
        d.raw("long").u32(7);  // not an object: ignored
        // This entry belongs to the noise preset. It is used up although that preset yields no
        // gradient.
        d.raw("Objc").head("preset", 0);
        d.raw("Objc").head("groupEnd", 0);
        d.raw("Objc").head("Grup", 1).text("Nm  ", "Second");
        d.raw("Objc").head("preset", 0);
        d.raw("Objc").head("groupEnd", 0);
    }
    return d.b;
}

TEST(GrdRead, CustomNoiseCustomWithAHierarchy) {
    auto r = read_grd_file(custom_noise_custom(true));
    ASSERT_TRUE(r.ok()) << r.error().text();
    // Noise gradients are counted but not returned, so three presets give two gradients.
    EXPECT_EQ(r->noise_gradients, 1u);
    ASSERT_EQ(r->gradients.size(), 2u);
    const Gradient& a = r->gradients[0];
    EXPECT_EQ(a.name, "Blue");
    EXPECT_EQ(a.group, "First");
    EXPECT_EQ(r->gradients[1].name, "Red");
    EXPECT_EQ(r->gradients[1].group, "Second");  // the third hierarchy entry: noise used the second
    EXPECT_EQ(a.smoothness, 0.5f);
    ASSERT_EQ(a.stops.size(), 2u);  // sorted by position
    // The colour 255, 0, 51 becomes 1, 0, 0.2 and the mid-point 25 becomes 0.25.
    EXPECT_EQ(a.stops[0], (GradientStop{0.f, 0.25f, 0, Rgb{1.f, 0.f, 0.2f}}));
    // The foreground stop carries no colour in the file and comes back as kind 1 with black.
    EXPECT_EQ(a.stops[1], (GradientStop{0.5f, 0.5f, 1, Rgb{0.f, 0.f, 0.f}}));
    ASSERT_EQ(a.alpha_stops.size(), 2u);  // one stop becomes two
    EXPECT_FLOAT_EQ(a.alpha_stops[0].alpha, 0.4f);

    auto flat = read_grd_file(custom_noise_custom(false));
    ASSERT_TRUE(flat.ok());
    ASSERT_EQ(flat->gradients.size(), 2u);
    // Without a hierarchy the gradients are still read, with an empty group.
    EXPECT_EQ(flat->gradients[0].group, "");
    EXPECT_EQ(flat->gradients[1].group, "");
}

TEST(GrdRead, ErrorTexts) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string text;
    };
    std::vector<uint8_t> cut = custom_noise_custom(false);
    // Half the length lies well behind the 10-byte header, so the data ends inside the descriptor.
    cut.resize(cut.size() / 2);
    const std::string p = "not a Photoshop gradient (.grd) file: ";
    // Three bytes are too few for a signature and count as a wrong one. Data that ends inside the
    // version or the descriptor version is reported as truncated instead.
    const std::vector<Case> cases = {
        {{'8', 'B', 'G'}, p + "wrong signature"},
        {DescBytes().raw("8BGS").u16(5).u32(16).b, p + "wrong signature"},
        {DescBytes().raw("8BGR").u8(0).b, p + "truncated"},
        {DescBytes().raw("8BGR").u16(4).u32(16).b, p + "only version 5 is supported"},
        {DescBytes().raw("8BGR").u16(5).u16(0).b, p + "truncated"},
        {DescBytes().raw("8BGR").u16(5).u32(15).b, p + "unknown descriptor version"},
        {cut, p + "truncated"},
    };
    for (const Case& c : cases) {
        auto r = read_grd_file(c.bytes);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Format);
        EXPECT_EQ(r.error().text(), c.text);
    }
}

TEST(GrdRoundTrip, TheBuiltInLibraryComesBack) {
    const std::vector<Gradient> lib = default_gradient_library();
    auto r = read_grd_file(encode_grd_file(lib));
    ASSERT_TRUE(r.ok()) << r.error().text();
    EXPECT_EQ(r->noise_gradients, 0u);
    ASSERT_EQ(r->gradients.size(), 52u);
    for (size_t i = 0; i < lib.size(); ++i) {
        const Gradient& want = lib[i];
        const Gradient& got = r->gradients[i];
        EXPECT_EQ(got.name, want.name) << i;
        // The writer's output brings no group back, even for gradients that have one in the
        // library.
        EXPECT_EQ(got.group, "") << i;
        EXPECT_EQ(got.smoothness, want.smoothness) << i;
        ASSERT_EQ(got.stops.size(), want.stops.size()) << want.name;
        for (size_t s = 0; s < want.stops.size(); ++s) {
            EXPECT_EQ(got.stops[s].kind, want.stops[s].kind) << want.name;
            // Positions are stored as whole 4096ths and mid-points as whole percents, so one unit
            // of each is the allowed error.
            EXPECT_LE(std::abs(got.stops[s].pos - want.stops[s].pos), 1.f / 4096.f) << want.name;
            EXPECT_LE(std::abs(got.stops[s].mid - want.stops[s].mid), 1.f / 100.f) << want.name;
            // A colour survives only for kind 0; stops of other kinds come back black, whatever
            // colour the library held.
            const Rgb own = want.stops[s].kind == 0 ? want.stops[s].color : Rgb{0, 0, 0};
            EXPECT_NEAR(got.stops[s].color.r, own.r, 1e-6f) << want.name;
            EXPECT_NEAR(got.stops[s].color.b, own.b, 1e-6f) << want.name;
        }
        ASSERT_EQ(got.alpha_stops.size(), want.alpha_stops.size()) << want.name;
        for (size_t s = 0; s < want.alpha_stops.size(); ++s)
            EXPECT_NEAR(got.alpha_stops[s].alpha, want.alpha_stops[s].alpha, 1e-6f) << want.name;
    }
}

TEST(GrdRoundTrip, SmoothnessAndPositionUnits) {
    Gradient g = default_gradient_library()[3];
    g.smoothness = 0.5f;
    // 4096 / 3 is 1365.33, which is stored as 1365, so the position comes back slightly below one
    // third. The smoothness 0.5 is exactly 2048 units and returns unchanged.
    g.stops[1].pos = 1.f / 3.f;
    auto r = read_grd_file(encode_grd_file(std::vector<Gradient>{g}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->gradients[0].smoothness, 0.5f);
    EXPECT_EQ(r->gradients[0].stops[1].pos, 1365.f / 4096.f);
}

TEST(GrdPeers, PsdToolsReadsTheWrittenLibrary) {
    const char* python = "/usr/bin/python3";
    ORVANE_REQUIRE_PEER(test::tool_answers({python, "-c", "import psd_tools.psd.descriptor"}, "python3-psd-tools"));
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::vector<uint8_t> bytes = encode_grd_file(default_gradient_library());
    test::write_bytes(dir.file("lib.grd"), bytes);
    // The script skips the 10 header bytes and lets psd-tools read one descriptor. Its position
    // must then equal the remaining length, so a wrong count or length in the written data shows
    // up as an error or as left-over bytes.
    const std::string script = R"(import io, sys
from psd_tools.psd.descriptor import Descriptor
def name(k):
    k = getattr(k, 'value', k)
    return k.decode('latin1') if isinstance(k, bytes) else str(k)
data = open(sys.argv[1], 'rb').read()
f = io.BytesIO(data[10:])
d = Descriptor.read(f)
assert f.tell() == len(data) - 10, 'bytes left over'
keys = [name(k) for k in d]
lst = d[list(d.keys())[0]]
print(data[:4].decode(), keys, len(lst), sorted(set(name(e.classID) for e in lst)))
)";
    const auto run = test::run_tool({python, "-c", script, dir.file("lib.grd").string()});
    ASSERT_TRUE(test::succeeded(run, "psd-tools"));
    // A single top-level key holds the 52 presets, and the set of class IDs has just one member.
    EXPECT_EQ(run.out, "8BGR ['GrdL'] 52 ['Grdn']\n");
}

}  // namespace
}  // namespace orvane
