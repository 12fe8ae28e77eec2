// The driver's lens calls: the EXIF proposal of a tagged photograph, the picker's lists and
// the profile correction they lead to.
#include <gtest/gtest.h>

#include <string>

#include "base/json/json_tree.h"
#include "filters/lens/lens_profiles.h"
#include "filters/lens/lens_settings.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/driver_program.h"

namespace orvane {
namespace {

using test::run_tool;

// Finds the output whose "step" number matches, since outputs are looked up by step and not by
// position. Without a match it returns a shared static null value, so a reference always exists.
// Any other result points into state, which must outlive it.
const JsonValue& output_of(const JsonValue& state, size_t step) {
    static const JsonValue none;
    const JsonValue* outputs = state.find("outputs");
    if (!outputs || outputs->kind() != JsonValue::Kind::Array) return none;
    for (const JsonValue& o : outputs->as_array())
        if (const JsonValue* s = o.find("step"); s && s->as_number().as_f64() == double(step)) return o;
    return none;
}

// Turns a JSON array of numbers into indices that can be compared with the library's lists.
// Anything but an array gives an empty list, which then fails the comparison instead of the
// conversion.
std::vector<size_t> places(const JsonValue& v) {
    std::vector<size_t> out;
    if (v.kind() == JsonValue::Kind::Array)
        for (const JsonValue& e : v.as_array()) out.push_back(size_t(e.as_number().as_f64()));
    return out;
}

TEST(LensDriverCalls, ProposalListsAndCorrection) {
    ORVANE_REQUIRE_PEER(test::tool_answers({"exiftool", "-ver"}, "libimage-exiftool-perl"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string photo = dir.file("photo.jpg").string();
    ASSERT_EQ(run_tool({"convert", "-size", "16x12", "xc:gray", photo}).exit_code, 0);
    // Without -overwrite_original, exiftool would keep a second copy of the photograph beside it.
    ASSERT_EQ(run_tool({"exiftool", "-q", "-overwrite_original", "-Make=NIKON CORPORATION", "-Model=NIKON D7000",
                        "-LensModel=AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR", "-FocalLength=24", "-FNumber=8", photo})
                  .exit_code,
              0);
    // The calls are numbered from zero in this order, and output_of below relies on those numbers.
    // The last two differ in the lens: 713 yields a correction record, 0 stands for no lens.
    const std::string script = R"([{"call":"lens_params_from_exif","path":")" + photo + R"("},)"
                               R"({"call":"lens_lists","maker":"Nikon Corporation"},)"
                               R"({"call":"lens_correction","params":{"profile_lens":713,"profile_focal":24},"width":600,"height":400},)"
                               R"({"call":"lens_correction","params":{"profile_lens":0},"width":600,"height":400}])";
    test::write_text(dir.file("steps.json"), script);
    const auto r = run_tool({test::core_driver_program(), "--new", "4x4", "--script", dir.file("steps.json").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const JsonValue state = json_tree_of_text(r.out);
    const LensDatabase& db = lens_database();

    const JsonValue* params = output_of(state, 0).find("params");
    ASSERT_TRUE(params && params->kind() == JsonValue::Kind::Object);
    ASSERT_TRUE(params->find("profile_camera") && params->find("profile_lens"));
    // Camera and lens choices count from 1, with 0 left for none, so the place in the database is
    // the value less one. A proposed 1 means cameras[0]; at() throws if the number is out of
    // range.
    EXPECT_EQ(db.cameras.at(size_t(params->find("profile_camera")->as_number().as_f64()) - 1).model, "Nikon D7000");
    const LensProfile& lens = db.lenses.at(size_t(params->find("profile_lens")->as_number().as_f64()) - 1);
    // The database name carries the maker in front, which the EXIF LensModel lacks, so the match
    // cannot be plain equality.
    EXPECT_EQ(lens.model, "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR");
    EXPECT_EQ(params->find("profile_focal")->as_number().as_f64(), 24.0);

    const JsonValue& lists = output_of(state, 1);
    // Order counts here: the driver must return the same indices in the same sequence as the
    // library. The nullopt below asks for lenses by maker alone, with no camera chosen.
    EXPECT_EQ(places(*lists.find("cameras")), cameras_of_maker_sorted(db, "Nikon Corporation"));
    EXPECT_EQ(places(*lists.find("lenses")), lenses_for_camera(db, std::nullopt, "Nikon Corporation"));
    ASSERT_TRUE(lists.find("makers") && lists.find("lens_names"));
    EXPECT_EQ(lists.find("makers")->as_array().size(), camera_makers(db).size());

    const JsonValue& corrected = output_of(state, 2);
    // Repeats step 2 by a direct call with the same lens, focal length and 600 by 400 size, so the
    // expected numbers are not written into the test.
    const auto want = lens_correction_params_from_map({{"profile_lens", 713.f}, {"profile_focal", 24.f}}, 600, 400);
    ASSERT_TRUE(want.has_value());
    ASSERT_TRUE(corrected.find("record") && corrected.find("record")->kind() == JsonValue::Kind::Object);
    // The JSON number is read as a double and narrowed to float first, because the library value
    // is a float and the comparison is exact.
    EXPECT_EQ(float(corrected.find("scale")->as_number().as_f64()), want->scale);
    EXPECT_EQ(float(corrected.find("record")->find("distortion_radius")->as_number().as_f64()), want->distortion_radius);
    // Choosing no lens is not an error: the record is null and the scale of 1.0 leaves the size
    // alone.
    EXPECT_TRUE(output_of(state, 3).find("record")->is_null());
    EXPECT_EQ(output_of(state, 3).find("scale")->as_number().as_f64(), 1.0);
}

}  // namespace
}  // namespace orvane
