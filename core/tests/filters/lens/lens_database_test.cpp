/*
 * Covers the path from a compressed JSON member to a LensDatabase, and the build step that makes
 * the member. Small hand-written texts are gzipped and loaded to pin down what happens to missing,
 * surplus or mistyped values: a bad entry inside a lens is dropped, a bad camera or lens becomes a
 * record of defaults, and a wrong top level rejects the whole text. Further tests damage the real
 * member, share the loaded database between threads, and rebuild the member to compare its bytes.
 */
#include "filters/lens/lens_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "filters/lens/lens_data_member.h"
#include "lens_test_members.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using test::gzip_member;

// Compresses the text first, so a case passes through unpacking and parsing just as the carried
// data does.
std::optional<LensDatabase> load_text(std::string_view json) { return load_lens_database_from(gzip_member(json)); }

// One lens object in an otherwise empty database.
LensProfile one_lens(std::string_view lens_json) {
    const auto db = load_text(std::string(R"({"compat":{},"cameras":[],"lenses":[)") + std::string(lens_json) + "]}");
    EXPECT_TRUE(db.has_value());
    // Returns a default profile in place of indexing an empty list, so the test reports a failure
    // and does not crash.
    if (!db || db->lenses.size() != 1) return {};
    return db->lenses[0];
}

struct LoaderCase {
    const char* name;
    // Not owned: the text has to outlive the test run, not just the function that fills the list.
    const char* lens_json;
    LensProfile expected;
};

// Holds the same maker, model and mount as the JSON used by the cases, so a case sets only the
// values it is about.
LensProfile profile(float crop, float aspect) {
    LensProfile p;
    p.maker = "M";
    p.model = "L";
    p.mounts = {"X"};
    p.crop = crop;
    p.aspect = aspect;
    return p;
}

std::vector<LoaderCase> loader_cases() {
    std::vector<LoaderCase> cases;
    // Left open after a comma: each tail must begin with a key and end with the closing brace.
    const char* head = R"({"maker":"M","model":"L","mounts":["X"],"crop":1.5,"aspect":1.5,)";
    auto add = [&](const char* name, std::string tail, LensProfile expected) {
        // Static because the cases keep bare pointers into these strings, and the tests read them
        // long after loader_cases has returned.
        static std::vector<std::string> keep;
        keep.push_back(std::string(head) + tail);
        cases.push_back({name, keep.back().c_str(), std::move(expected)});
    };
    {
        LensProfile p = profile(1.5f, 1.5f);
        // One of six items survives. Poly5 needs two coefficients and ptlens three, so both fall
        // short; the surplus 7 after poly3 is cut off; an unknown kind, a list without a kind and
        // a bare text are skipped.
        p.distortion = {{24.f, DistortionKind::Poly3, {0.01f, 0.f, 0.f}}};
        add("poly5_with_k1_only_dropped_poly3_surplus_ignored",
            R"("dist":[["poly5",24,0.01],["ptlens",24,0.1,0.2],["poly3",24,0.01,7],["fisheye",24,1,2,3],[3,4],"x"]})", p);
    }
    {
        LensProfile p = profile(1.5f, 1.5f);
        // Wrong types do not drop an entry that has enough places: the text "35" is not parsed as
        // a number, so the focal length is 0, and only the real 0.5 gets through.
        p.distortion = {{0.f, DistortionKind::Ptlens, {0.f, 0.5f, 0.f}}};
        add("text_and_null_count_as_0", R"("dist":[["ptlens","35",null,0.5,{}]]})", p);
    }
    // Crop has a floor of 0.1, so a record cannot bring in a zero crop.
    cases.push_back({"crop_0_gives_0_1", R"({"maker":"M","model":"L","mounts":["X"],"crop":0,"aspect":1.5})",
                     profile(0.1f, 1.5f)});
    cases.push_back({"aspect_0_75_gives_1", R"({"maker":"M","model":"L","mounts":["X"],"crop":1.5,"aspect":0.75})",
                     profile(1.5f, 1.f)});
    cases.push_back({"missing_aspect_gives_1", R"({"maker":"M","model":"L","mounts":["X"],"crop":1.5})",
                     profile(1.5f, 1.f)});
    {
        LensProfile p = profile(1.5f, 1.5f);
        // A linear entry holds two scales, red in place 0 and blue in place 3, with zeros between.
        // A poly3 entry with five coefficients and a linear one with a single scale are dropped.
        p.tca = {{50.f, false, {1.0002f, 0.f, 0.f, 0.9998f, 0.f, 0.f}},
                 {35.f, true, {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}}};
        add("linear_tca_red_first_blue_fourth",
            R"("tca":[["linear",50,1.0002,0.9998],["poly3",35,1,2,3,4,5,6],["poly3",35,1,2,3,4,5],["linear",50,1]]})", p);
    }
    {
        LensProfile p = profile(1.5f, 1.5f);
        // Six numbers make an entry: focal length, aperture, distance and three coefficients. A
        // seventh is ignored, and five are too few.
        p.vignetting = {{24.f, 2.8f, 10.f, -0.1f, 0.2f, -0.3f}};
        add("vig_of_7_keeps_six_of_5_dropped", R"("vig":[[24,2.8,10,-0.1,0.2,-0.3,9],[24,2.8,10,-0.1,0.2],"v"]})", p);
    }
    {
        LensProfile p;  // an element that is not an object
        cases.push_back({"not_an_object_gives_defaults", "[1,2]", p});
    }
    return cases;
}

class LensLoaderCases : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LensLoaderCases, LensRecordAsTheRulesGive) {
    EXPECT_EQ(one_lens(GetParam().lens_json), GetParam().expected) << GetParam().lens_json;
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores, and must be unique.
INSTANTIATE_TEST_SUITE_P(Entries, LensLoaderCases, ::testing::ValuesIn(loader_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LensDatabaseLoad, CamerasTakeTextsAndAFlooredCrop) {
    const auto db = load_text(R"({"compat":{},"lenses":[],"cameras":[["Canon","EOS 5D","Canon EF",1],)"
                              R"(["N",7,"F",0.05],["Only"],5]})");
    ASSERT_TRUE(db);
    // Each element yields a record, even the bare 5, unlike the entries inside a lens. Text that
    // is missing or mistyped becomes empty, and a crop that is missing or below 0.1 becomes 0.1.
    ASSERT_EQ(db->cameras.size(), 4u);
    EXPECT_EQ(db->cameras[0], (LensCamera{"Canon", "EOS 5D", "Canon EF", 1.f}));
    EXPECT_EQ(db->cameras[1], (LensCamera{"N", "", "F", 0.1f}));
    EXPECT_EQ(db->cameras[2], (LensCamera{"Only", "", "", 0.1f}));
    EXPECT_EQ(db->cameras[3], (LensCamera{"", "", "", 0.1f}));
}

TEST(LensDatabaseLoad, CompatibilityPairsComeInByteOrderOfTheMount) {
    const auto db = load_text(R"({"compat":{"b mount":["x"],"Z":["y",3],"4/3":[],"A":"no"},"cameras":[],"lenses":[]})");
    ASSERT_TRUE(db);
    ASSERT_EQ(db->compat.size(), 4u);
    // Bytes decide the order, so a digit precedes capitals and capitals precede lower case: "Z" is
    // 0x5A and "b" is 0x62. A value that is not a list gives an empty one, while a wrong item in a
    // list stays as an empty text.
    EXPECT_EQ(db->compat[0], (MountCompat{"4/3", {}}));
    EXPECT_EQ(db->compat[1], (MountCompat{"A", {}}));
    EXPECT_EQ(db->compat[2], (MountCompat{"Z", {"y", ""}}));
    EXPECT_EQ(db->compat[3], (MountCompat{"b mount", {"x"}}));
}

TEST(LensDatabaseLoad, WrongTopLevelGivesNone) {
    // In turn: no lenses key, compat as a list, cameras as an object, a list, null, and text that
    // breaks off.
    for (const char* text : {R"({"compat":{},"cameras":[["a","b","c",1]]})", R"({"compat":[],"cameras":[],"lenses":[]})",
                             R"({"compat":{},"cameras":{},"lenses":[]})", "[]", "null", R"({"compat":{},)"})
        EXPECT_FALSE(load_text(text)) << text;
}

TEST(LensDatabaseLoad, CorruptedMemberGivesAnEmptyDatabase) {
    std::vector<uint8_t> member(embedded_lens_data_member().begin(), embedded_lens_data_member().end());
    // Makes sure that the offsets 200 to 259 changed below exist.
    ASSERT_GT(member.size(), 1000u);
    std::vector<uint8_t> flipped = member;
    // XOR with a non-zero value changes each of the 60 bytes, well past the gzip header, so the
    // damage lies in the packed data.
    for (size_t i = 200; i < 260; ++i) flipped[i] ^= 0x5A;
    std::vector<uint8_t> cut(member.begin(), member.begin() + member.size() / 2);
    // Besides the two damaged copies, this tries no bytes at all and a header that ends after the
    // gzip signature and the method byte.
    for (const auto& bad : {flipped, cut, std::vector<uint8_t>{}, std::vector<uint8_t>{0x1F, 0x8B, 8}}) {
        EXPECT_FALSE(load_lens_database_from(bad));
        // The same bytes through the forgiving entry point: the failure becomes an empty database,
        // with nothing half-loaded left in it.
        const LensDatabase db = lens_database_or_empty(bad);
        EXPECT_TRUE(db.compat.empty() && db.cameras.empty() && db.lenses.empty());
    }
}

TEST(LensDatabaseLoad, TwoThreadsShareOneDatabase) {
    const LensDatabase* seen[2] = {};
    std::thread a([&] { seen[0] = &lens_database(); });
    std::thread b([&] { seen[1] = &lens_database(); });
    // Both threads must have finished before seen is read; the joins make their writes visible
    // here without a lock.
    a.join();
    b.join();
    // Equal addresses show one shared object, not two equal copies.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_GT(seen[0]->lenses.size(), 1000u);
    EXPECT_GT(seen[0]->cameras.size(), 800u);
}

// Two runs of the build step give the bytes the core carries.
TEST(LensDatabaseData, TwoBuildsGiveTheSameMember) {
    ORVANE_REQUIRE_PEER(test::tool_present("cmp", "diffutils"));
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const char* name : {"a.gz", "b.gz"}) {
        const auto run = test::run_tool({ORVANE_PYTHON, ORVANE_LENS_BUILD_SCRIPT, ORVANE_LENSFUN_XML_DIR, dir.file(name).string()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    // Compares the two fresh builds with each other first, so an unsteady build step is told apart
    // from a member that is merely out of date.
    const auto same = test::run_tool({"cmp", dir.file("a.gz").string(), dir.file("b.gz").string()});
    EXPECT_EQ(same.exit_code, 0) << same.out;
    const auto built = test::read_bytes(dir.file("a.gz"));
    const auto carried = embedded_lens_data_member();
    // Passing both end iterators makes std::equal check the lengths too, so a member that is only
    // a prefix of the other fails.
    EXPECT_TRUE(std::equal(built.begin(), built.end(), carried.begin(), carried.end()));
    // Guards the header reads up to index 9 below.
    ASSERT_GE(carried.size(), 10u);
    // These four gzip header bytes hold a time stamp; left at zero, they do not vary with the
    // moment of the build.
    EXPECT_EQ(carried[4] | carried[5] | carried[6] | carried[7], 0);  // modification time 0
    EXPECT_EQ(carried[9], 255);                                       // operating system unknown
}

}  // namespace
}  // namespace orvane
