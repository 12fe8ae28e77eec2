// Lens Correction's proposal from photographs that exiftool tagged.
#include "io/exif/lens_exif_proposal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/lens/lens_database.h"
#include "io/flat/image_decode_metadata.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using test::run_tool;

// The EXIF block of a small JPEG tagged by exiftool with the given assignments.
std::vector<uint8_t> tagged_exif(const std::vector<std::string>& tags) {
    // The folder belongs to this call, so the block is read into memory and returned by value
    // before the folder goes out of scope.
    test::TempDir dir;
    const std::string path = dir.file("photo.jpg").string();
    EXPECT_EQ(run_tool({"convert", "-size", "8x8", "xc:gray", path}).exit_code, 0);
    std::vector<std::string> argv = {"exiftool", "-q", "-overwrite_original"};
    argv.insert(argv.end(), tags.begin(), tags.end());
    argv.push_back(path);
    const auto tagged = run_tool(argv);
    EXPECT_EQ(tagged.exit_code, 0) << tagged.err;
    // A JPEG without an EXIF block gives an empty vector, for which nothing is proposed, so a
    // failed tagging shows up in the caller's expectations too.
    return extract_exif_block(test::read_bytes(path)).value_or(std::vector<uint8_t>{});
}

// The proposal counts lenses from 1, so 1 means lenses[0]. Both at() calls throw on a missing key
// or a number out of range, which is why the test asserts the key first.
const LensProfile& lens_at(const ParamMap& p) { return lens_database().lenses.at(size_t(p.at("profile_lens")) - 1); }

TEST(LensExifProposal, UnknownCameraKnownLensStillGetsTheLens) {
    ORVANE_REQUIRE_PEER(test::tool_answers({"exiftool", "-ver"}, "libimage-exiftool-perl"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const ParamMap p = lens_params_from_exif(tagged_exif({"-Make=Nobody Optics", "-Model=Z 9000",
                                                          "-LensModel=AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR",
                                                          "-FocalLength=35", "-FNumber=5.6"}));
    // An unknown camera leaves its key out altogether instead of storing a zero. The lens is
    // matched by its own name and does not depend on the camera being found.
    EXPECT_FALSE(p.contains("profile_camera"));
    ASSERT_TRUE(p.contains("profile_lens"));
    EXPECT_EQ(lens_at(p).model, "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G VR");
    EXPECT_EQ(p.at("profile_focal"), 35.f);
    EXPECT_EQ(p.at("profile_aperture"), 5.6f);
    // Lens, focal length and aperture are the whole proposal; the count catches any extra key.
    EXPECT_EQ(p.size(), 3u);
}

TEST(LensExifProposal, KnownCameraAndNoFocalLength) {
    ORVANE_REQUIRE_PEER(test::tool_answers({"exiftool", "-ver"}, "libimage-exiftool-perl"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // A focal length of 0 counts as not recorded, so no key is made for it, and without a
    // LensModel no lens is guessed from the camera. The maker in capitals still matches "Canon EOS
    // 5D".
    const ParamMap p = lens_params_from_exif(tagged_exif({"-Make=CANON", "-Model=EOS 5D", "-FocalLength=0",
                                                          "-FNumber=8"}));
    ASSERT_TRUE(p.contains("profile_camera"));
    EXPECT_EQ(lens_database().cameras.at(size_t(p.at("profile_camera")) - 1).model, "Canon EOS 5D");
    EXPECT_FALSE(p.contains("profile_focal"));
    EXPECT_FALSE(p.contains("profile_lens"));
    EXPECT_EQ(p.at("profile_aperture"), 8.f);
}

TEST(LensExifProposal, UnreadableExifProposesNothing) {
    EXPECT_TRUE(lens_params_from_exif({}).empty());
    // A valid big-endian header whose IFD0 offset is 0xFFFFFFFF, in a block of 10 bytes. Like the
    // empty block above, it must end in an empty map and not in an exception.
    const std::vector<uint8_t> junk = {'M', 'M', 0, 42, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2};
    EXPECT_TRUE(lens_params_from_exif(junk).empty());
}

}  // namespace
}  // namespace orvane
