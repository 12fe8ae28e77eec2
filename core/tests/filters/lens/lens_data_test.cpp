// The database the core carries against an independent reading of the lensfun XML.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "filters/lens/lens_database.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// Nine significant digits are enough to tell any two different 32-bit floats apart, so 0.1f prints
// as 0.100000001 and a last-bit difference shows in the text.
std::string f32(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : "|") + s;
    return out;
}

// One line per record, in the loader's order.
std::string dump(const LensDatabase& db) {
    std::string out;
    for (const MountCompat& m : db.compat) out += "M\t" + m.mount + "\t" + joined(m.compatible) + "\n";
    for (const LensCamera& c : db.cameras) out += "C\t" + c.maker + "\t" + c.model + "\t" + c.mount + "\t" + f32(c.crop) + "\n";
    // Indexed by the number behind DistortionKind, so the names must stay in the order of that
    // enum.
    static const char* kDist[] = {"ptlens", "poly3", "poly5"};
    for (const LensProfile& l : db.lenses) {
        out += "L\t" + l.maker + "\t" + l.model + "\t" + joined(l.mounts) + "\t" + f32(l.crop) + "\t" + f32(l.aspect) + "\n";
        for (const DistortionModel& d : l.distortion)
            out += std::string("D\t") + kDist[int(d.kind)] + "\t" + f32(d.focal) + "\t" + f32(d.c[0]) + "\t" + f32(d.c[1]) +
                   "\t" + f32(d.c[2]) + "\n";
        for (const TcaModel& t : l.tca) {
            out += std::string("T\t") + (t.poly3 ? "poly3" : "linear") + "\t" + f32(t.focal);
            // Writes all the coefficients for both kinds, so a linear entry also shows the zeros
            // between its red and blue scales.
            for (float c : t.c) out += "\t" + f32(c);
            out += "\n";
        }
        for (const VignettingCalibration& v : l.vignetting)
            out += "V\t" + f32(v.focal) + "\t" + f32(v.aperture) + "\t" + f32(v.distance) + "\t" + f32(v.k1) + "\t" +
                   f32(v.k2) + "\t" + f32(v.k3) + "\n";
    }
    return out;
}

// Compares the loaded records with those the Python script reads from the XML by itself. The text
// dump is the meeting point, so a change to its fields, separators or order needs the same change
// in the script.
TEST(LensDatabaseData, EqualsAnIndependentReadingOfTheXml) {
    ORVANE_REQUIRE_PEER(test::tool_answers({ORVANE_PYTHON, "-c", "import numpy"}, "python3-numpy"));
    const LensDatabase& db = lens_database();
    // Stops here on a failed load, instead of handing the script an empty dump.
    ASSERT_FALSE(db.lenses.empty());
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    test::write_text(dir.file("dump.txt"), dump(db));
    const auto run = test::run_tool({ORVANE_PYTHON, std::string(ORVANE_LENS_TEST_DIR) + "/lens_xml_reference.py",
                                     dir.file("dump.txt").string(), ORVANE_LENSFUN_XML_DIR});
    // The script's exit code is the verdict; its output is printed to show which records differ.
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

}  // namespace
}  // namespace orvane
