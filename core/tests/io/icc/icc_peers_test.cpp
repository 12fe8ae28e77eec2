// ICC profiles against independent peers: the working-space profiles against a byte
// layout rebuilt in Python and against lcms2 (transicc), and third-party matrix profiles
// made by lcms2, embedded in a JPEG by ImageMagick and extracted by exiftool, whose
// conversion must agree with transicc.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/icc/icc_convert.h"
#include "io/icc/icc_reader.h"
#include "io/icc/icc_working_space.h"
#include "io/icc/icc_writer.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::read_text;
using test::run_tool;
using test::succeeded;
using test::TempDir;
using test::tool_answers;
using test::ToolRun;
using test::write_bytes;
using test::with_input;
using test::write_text;

// Compares the ICC writer, the reader and the colour conversion with results produced by other
// programs. Scripts and profiles go into a temporary folder, external tools run on them, and their
// output is read back as bytes or as colour triples. First the written profiles must match a
// rebuilt layout exactly; then the same colours go through lcms2 and through the code under test.
// The same is done for profiles that lcms2 made, after a trip through a JPEG. Each test checks
// that its tools answer before it uses them.
constexpr const char* kPython = "/usr/bin/python3";

// The working-space profile layout, written out independently from its description.
constexpr const char* kProfileLayoutScript = R"PY(
import math, struct, sys
SPACES = [
    ("sRGB IEC61966-2.1", [(0.4123908, 0.2126390, 0.0193308), (0.3575843, 0.7151687, 0.1191948),
                           (0.1804808, 0.0721923, 0.9505322)], "srgb"),
    ("Display P3", [(0.4865709, 0.2289746, 0.0), (0.2656677, 0.6917385, 0.0451134),
                    (0.1982173, 0.0792869, 1.0439444)], "srgb"),
    ("Adobe RGB (1998)", [(0.5766690, 0.2973449, 0.0270314), (0.1855582, 0.6273636, 0.0706889),
                          (0.1882286, 0.0752915, 0.9913375)], 0x0233),
    ("ProPhoto RGB", [(0.7558266, 0.2683897, 0.0039171), (0.1127276, 0.7151193, -0.0127834),
                      (0.0818955, 0.0164910, 1.0978450)], 0x01CD),
]
BRADFORD = [(1.0478112, 0.0228866, -0.0501270), (0.0295424, 0.9904844, -0.0170490),
            (-0.0092345, 0.0150436, 0.7521316)]

def half_away(v):
    return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)

def xyz_tag(x, y, z):
    return b"XYZ " + bytes(4) + b"".join(struct.pack(">i", half_away(v * 65536)) for v in (x, y, z))

def curve_tag(kind):
    if kind == "srgb":
        body = struct.pack(">I", 1024)
        for j in range(1024):
            v = j / 1023
            lin = v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
            body += struct.pack(">H", min(max(half_away(lin * 65535), 0), 65535))
    else:
        body = struct.pack(">IH", 1, kind)
    return b"curv" + bytes(4) + body

name, colorants, curve = SPACES[int(sys.argv[1])]
d50 = [tuple(sum(BRADFORD[r][k] * c[k] for k in range(3)) for r in range(3)) for c in colorants]
tags = [
    (b"desc", b"desc" + bytes(4) + struct.pack(">I", len(name) + 1) + name.encode() + bytes(1) + bytes(78)),
    (b"cprt", b"text" + bytes(4) + b"No copyright, use freely" + bytes(1)),
    (b"wtpt", xyz_tag(0.9642, 1.0, 0.8249)),
    (b"rXYZ", xyz_tag(*d50[0])), (b"gXYZ", xyz_tag(*d50[1])), (b"bXYZ", xyz_tag(*d50[2])),
    (b"rTRC", curve_tag(curve)), (b"gTRC", curve_tag(curve)), (b"bTRC", curve_tag(curve)),
]
table, data, pos = b"", b"", 128 + 4 + 12 * len(tags)
for sig, tag in tags:
    pad = (-pos) % 4
    data += bytes(pad)
    pos += pad
    table += sig + struct.pack(">II", pos, len(tag))
    data += tag
    pos += len(tag)
header = struct.pack(">I", pos) + b"none" + bytes([2, 0x10, 0, 0]) + b"mntr" + b"RGB " + b"XYZ " + bytes(12)
header += b"acsp" + b"APPL" + bytes(4) + bytes(8) + bytes(8) + bytes(4)
header += struct.pack(">iii", 0xF6D6, 0x10000, 0xD32D) + b"orva" + bytes(44)
with open(sys.argv[2], "wb") as f:
    f.write(header + struct.pack(">I", len(tags)) + table + data)
)PY";

// Matrix/TRC RGB profiles made by lcms2 itself (through ctypes): argv[1] is the curve
// kind ("gamma", "parametric", "table"), argv[2] the white ("D65" or "D50"), argv[3] the file.
constexpr const char* kLcmsProfileScript = R"PY(
import ctypes, sys
lcms = ctypes.CDLL("liblcms2.so.2")
class xyY(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("Y", ctypes.c_double)]
class Triple(ctypes.Structure):
    _fields_ = [("r", xyY), ("g", xyY), ("b", xyY)]
vp = ctypes.c_void_p
lcms.cmsBuildGamma.restype = vp
lcms.cmsBuildGamma.argtypes = [vp, ctypes.c_double]
lcms.cmsBuildParametricToneCurve.restype = vp
lcms.cmsBuildParametricToneCurve.argtypes = [vp, ctypes.c_int, ctypes.POINTER(ctypes.c_double)]
lcms.cmsBuildTabulatedToneCurve16.restype = vp
lcms.cmsBuildTabulatedToneCurve16.argtypes = [vp, ctypes.c_uint32, ctypes.POINTER(ctypes.c_uint16)]
lcms.cmsCreateRGBProfile.restype = vp
lcms.cmsCreateRGBProfile.argtypes = [ctypes.POINTER(xyY), ctypes.POINTER(Triple), vp * 3]
lcms.cmsSetProfileVersion.argtypes = [vp, ctypes.c_double]
lcms.cmsSaveProfileToFile.argtypes = [vp, ctypes.c_char_p]
kind, white, path = sys.argv[1], sys.argv[2], sys.argv[3]
if kind == "gamma":
    curve, version = lcms.cmsBuildGamma(None, 2.2), 2.1
elif kind == "parametric":
    p = (ctypes.c_double * 5)(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)
    curve, version = lcms.cmsBuildParametricToneCurve(None, 4, p), 4.3
else:
    t = (ctypes.c_uint16 * 256)(*[min(65535, round(((i / 255) ** 1.9) * 65535)) for i in range(256)])
    curve, version = lcms.cmsBuildTabulatedToneCurve16(None, 256, t), 2.1
wp = xyY(0.3127, 0.3290, 1.0) if white == "D65" else xyY(0.3457, 0.3585, 1.0)
primaries = Triple(xyY(0.66, 0.32, 1.0), xyY(0.25, 0.68, 1.0), xyY(0.14, 0.07, 1.0))
profile = lcms.cmsCreateRGBProfile(ctypes.byref(wp), ctypes.byref(primaries), (vp * 3)(curve, curve, curve))
lcms.cmsSetProfileVersion(profile, version)
sys.exit(0 if profile and lcms.cmsSaveProfileToFile(profile, path.encode()) else 1)
)PY";

// Device colours on a grid, as transicc input (0 … 255) and as our floats.
std::vector<std::array<float, 3>> sample_colours() {
    // Six levels per channel give 216 colours, with both ends of the range included so that black,
    // white and the pure primaries are covered.
    const float levels[] = {0, 40, 100, 160, 220, 255};
    std::vector<std::array<float, 3>> c;
    for (float r : levels)
        for (float g : levels)
            for (float b : levels) c.push_back({r, g, b});
    return c;
}

// transicc's sRGB values (0 … 255) for each colour, converted from `profile` (relative
// colorimetric, no precalculation, clipped).
::testing::AssertionResult transicc_to_srgb(const std::string& profile,
                                            const std::vector<std::array<float, 3>>& colours,
                                            std::vector<std::array<float, 3>>& out) {
    // One colour per line, in the 0 to 255 scale of transicc; the results are expected in the same
    // order, since they are matched by index.
    std::ostringstream input;
    for (const auto& c : colours) input << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
    const ToolRun r =
        run_tool({"transicc", "-i" + profile, "-o*sRGB", "-t1", "-c0", "-s", "-n"}, with_input(input.str()));
    // The second call hands the failure and its message to the caller in place of a bare false.
    if (!succeeded(r, "transicc")) return succeeded(r, "transicc");
    std::istringstream in(r.out);
    // Callers may pass a vector that already holds colours; only this run's results may count.
    out.clear();
    std::array<float, 3> v;
    while (in >> v[0] >> v[1] >> v[2]) out.push_back(v);
    // Reading stops at the first text that is not a number, so a stray message shortens the list.
    // Callers index the result by colour, and this check keeps those indices in range.
    if (out.size() != colours.size())
        return ::testing::AssertionFailure() << "transicc gave " << out.size() << " colours for " << colours.size()
                                             << ": " << r.out << r.err;
    return ::testing::AssertionSuccess();
}

TEST(IccPeers, WorkingSpaceProfilesMatchTheLayoutByteForByte) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ORVANE_REQUIRE_PEER(tool_answers({kPython, "-c", "pass"}, "python3"));
    const std::string script = dir.file("layout.py");
    // The script places 9 tags behind 128 header bytes, 4 count bytes and 9 × 12 table bytes, so
    // the first tag starts at 240. Later tags are padded to a multiple of 4: with the name Display
    // P3 the description takes 101 bytes, ends at 341, and the next tag starts at 344.
    write_text(script, kProfileLayoutScript);
    for (WorkingSpace ws : kWorkingSpaces) {
        const std::string path = dir.file("expected.icc");
        // The number of the working space is the index into SPACES in the script, so the enum and
        // that list must keep the same order.
        ASSERT_TRUE(succeeded(run_tool({kPython, script, std::to_string(int(ws)), path}), "layout script"));
        const std::string expected = read_text(path);
        const Bytes ours = build_rgb_icc_profile(ws);
        // The sizes must agree before the loop, which indexes both buffers with the same counter.
        ASSERT_EQ(ours.size(), expected.size()) << working_space_name(ws);
        // The expected bytes sit in a string of char, which may be signed. Without the cast to
        // uint8_t, values from 128 up could compare as negative numbers. Stopping at the first
        // difference gives its offset and avoids a flood of messages.
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], uint8_t(expected[i])) << working_space_name(ws) << " differs at byte " << i;
    }
}

TEST(IccPeers, WorkingSpaceProfilesLoadAndConvertInLcms) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A built-in sRGB input with no profile file is enough to see that transicc runs.
    ORVANE_REQUIRE_PEER(tool_answers({"transicc", "-v0", "-i*sRGB", "-n"}, "liblcms2-utils"));
    const auto colours = sample_colours();
    for (WorkingSpace ws : kWorkingSpaces) {
        const std::string name(working_space_name(ws));
        const std::string path = dir.file("ws.icc");
        const Bytes profile = build_rgb_icc_profile(ws);
        // The path is reused for each space, so the file has to be written before transicc reads
        // it in this round.
        write_bytes(path, profile);
        // lcms2 reads the description and copyright texts back.
        const ToolRun verbose =
            run_tool({"transicc", "-v3", "-i" + path, "-o*sRGB", "-t1"}, with_input("128 128 128\n"));
        ASSERT_TRUE(succeeded(verbose, "transicc -v3 on " + name));
        EXPECT_NE((verbose.out + verbose.err).find("Profile:\n" + name + "\nNo copyright, use freely"),
                  std::string::npos)
            << verbose.out << verbose.err;

        std::vector<std::array<float, 3>> theirs;
        ASSERT_TRUE(transicc_to_srgb(path, colours, theirs)) << name;
        // The profile just built is also read by our own parser, so the writer and the reader are
        // tested together here.
        auto parsed = parse_icc_profile(profile);
        ASSERT_TRUE(parsed.has_value());
        float worst_profile = 0, worst_space = 0;
        for (size_t i = 0; i < colours.size(); ++i) {
            // transicc works with 0 to 255 and our functions with 0 to 1, so inputs are divided by
            // 255 and results multiplied by it before they are compared.
            const std::array<float, 3> in = {colours[i][0] / 255.f, colours[i][1] / 255.f, colours[i][2] / 255.f};
            // Two routes lead to sRGB: through the bytes of the profile, and directly from space
            // to space. Both are held against lcms2, so a disagreement shows which of them is off.
            const auto via_profile = icc_color_to_srgb(*parsed, in);
            const auto via_space = convert_working_space(ws, WorkingSpace::Srgb, in);
            for (size_t k = 0; k < 3; ++k) {
                // Keeping just the largest error turns 216 × 3 comparisons into one message for
                // each route.
                worst_profile = std::max(worst_profile, std::fabs(via_profile[k] * 255.f - theirs[i][k]));
                worst_space = std::max(worst_space, std::fabs(via_space[k] * 255.f - theirs[i][k]));
            }
        }
        // The limit is 2 steps of 255, about 0.008, which leaves room for rounding in the
        // profile's numbers and in the two implementations.
        EXPECT_LE(worst_profile, 2.f) << name << ": our parsed profile against lcms2";
        EXPECT_LE(worst_space, 2.f) << name << ": convert_working_space against lcms2";
    }
}

TEST(IccPeers, EmbeddedThirdPartyMatrixProfilesConvertLikeLcms) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ORVANE_REQUIRE_PEER(tool_answers({kPython, "-c", "pass"}, "python3"));
    ORVANE_REQUIRE_PEER(tool_answers({"transicc", "-v0", "-i*sRGB", "-n"}, "liblcms2-utils"));
    ORVANE_REQUIRE_PEER(tool_answers({"convert", "-version"}, "imagemagick"));
    ORVANE_REQUIRE_PEER(tool_answers({"exiftool", "-ver"}, "libimage-exiftool-perl"));
    // The profile script loads the library by this exact file name through ctypes, which can fail
    // even where transicc runs.
    const ToolRun lib = run_tool({kPython, "-c", "import ctypes; ctypes.CDLL('liblcms2.so.2')"});
    ASSERT_TRUE(succeeded(lib, "loading liblcms2.so.2 (Debian package liblcms2-2)"));

    const std::string script = dir.file("make_profile.py");
    write_text(script, kLcmsProfileScript);
    const std::string plain = dir.file("plain.jpg");
    // The picture is just a carrier for the profile; its pixels are never looked at.
    ASSERT_TRUE(succeeded(run_tool({"convert", "-size", "8x8", "xc:red", plain}), "convert"));
    const auto colours = sample_colours();

    // Each case picks how the curve is stored and which white point the profile has. The kind is
    // checked after parsing, so that the three curve forms really are exercised.
    struct Case {
        const char* curve;
        const char* white;
        size_t curve_kind;  // index in IccCurve: 0 gamma, 1 table, 2 parametric
    };
    // Three cases run the curve forms with a D65 white, which has to be adapted to the D50 of the
    // connection space; the last has a white that is already D50.
    for (const Case c : {Case{"gamma", "D65", 0}, Case{"table", "D65", 1}, Case{"parametric", "D65", 2},
                         Case{"gamma", "D50", 0}}) {
        const std::string label = std::string(c.curve) + "/" + c.white;
        const std::string icc = dir.file("third.icc"), tagged = dir.file("tagged.jpg");
        ASSERT_TRUE(succeeded(run_tool({kPython, script, c.curve, c.white, icc}), "lcms2 profile " + label));
        // The plain picture has no profile of its own, so ImageMagick attaches this one and does
        // not convert the pixels.
        ASSERT_TRUE(succeeded(run_tool({"convert", plain, "-profile", icc, tagged}), "convert -profile"));
        const ToolRun extracted = run_tool({"exiftool", "-b", "-ICC_Profile", tagged});
        ASSERT_TRUE(succeeded(extracted, "exiftool extracting the profile"));
        // The output is binary and may hold zero bytes, so it is copied by iterators and not as a
        // C string.
        const Bytes embedded(extracted.out.begin(), extracted.out.end());
        // This equality matters further down: transicc reads the file in the folder while our
        // parser reads the bytes taken from the JPEG, and the comparison is fair only if both are
        // the same profile.
        ASSERT_EQ(extracted.out, read_text(icc)) << label << ": the JPEG carries the profile unchanged";

        auto t = parse_icc_profile_checked(embedded);
        ASSERT_TRUE(t.ok()) << label << ": " << t.error().fmt();
        // A profile of this kind must become a matrix transform. For another alternative get_if
        // gives null, and the assertion stops before the pointer is used.
        const auto* m = std::get_if<IccMatrixTransform>(&*t);
        ASSERT_NE(m, nullptr) << label;
        EXPECT_EQ(m->curves[0].index(), c.curve_kind) << label;
        // The script's primaries differ from those of the four working spaces, so taking the
        // profile for one of them would convert with the wrong colours.
        EXPECT_FALSE(recognize_working_space(embedded).has_value()) << label;

        std::vector<std::array<float, 3>> theirs;
        ASSERT_TRUE(transicc_to_srgb(icc, colours, theirs)) << label;
        float worst = 0;
        size_t worst_at = 0;
        for (size_t i = 0; i < colours.size(); ++i) {
            const std::array<float, 3> in = {colours[i][0] / 255.f, colours[i][1] / 255.f, colours[i][2] / 255.f};
            // The conversion gets the whole parsed variant, not the matrix pointer, so the choice
            // of the transform is tested as well.
            const auto ours = icc_color_to_srgb(*t, in);
            for (size_t k = 0; k < 3; ++k) {
                const float d = std::fabs(ours[k] * 255.f - theirs[i][k]);
                // The comma joins both assignments under the one if, so the index always belongs
                // to the largest error and the message can name the input that caused it.
                if (d > worst) worst = d, worst_at = i;
            }
        }
        EXPECT_LE(worst, 2.f) << label << ": worst at input " << colours[worst_at][0] << " " << colours[worst_at][1]
                              << " " << colours[worst_at][2];
    }
}

}  // namespace
}  // namespace orvane
