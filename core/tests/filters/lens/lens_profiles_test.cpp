/*
 * Checks how lens and camera names are split, normalized and matched, and which lenses are offered
 * for a camera. The tests fill small LensDatabase values by hand, so each expected number is a
 * place in the cameras or lenses list written just above it. The name rules come first, because
 * the matching and sorting tests rest on them. Expected orders follow the sorted names and not the
 * order of insertion.
 */
#include "filters/lens/lens_profiles.h"

#include <gtest/gtest.h>

#include "filters/lens/lens_settings.h"

namespace orvane {
namespace {

// Only the fields that matching and listing need are set; the profile has no calibrations.
LensProfile lens(std::string maker, std::string model, std::vector<std::string> mounts, float crop) {
    LensProfile l;
    l.maker = std::move(maker);
    l.model = std::move(model);
    l.mounts = std::move(mounts);
    l.crop = crop;
    return l;
}

TEST(LensNames, TokenizeKeepsRangesAndSplitsLetterDigit) {
    // A split falls where a letter is followed directly by a digit, not the other way round:
    // "EF24-70mm" becomes "ef" and "24-70mm", while "2.8L" stays whole. In "f/3.5" the slash
    // stands between the two, so nothing is split.
    EXPECT_EQ(tokenize_lens_name("AF-S DX Nikkor 18-55mm f/3.5-5.6G VR"),
              (std::vector<std::string>{"af-s", "dx", "nikkor", "18-55mm", "f/3.5-5.6g", "vr"}));
    EXPECT_EQ(tokenize_lens_name("EF24-70mm f2.8L (II),[x]"),
              (std::vector<std::string>{"ef", "24-70mm", "f", "2.8l", "ii", "x"}));
    // a letter above U+00A9 counts as alphabetic; the sign ° does not
    EXPECT_EQ(tokenize_lens_name("É35 °5"), (std::vector<std::string>{"é", "35", "°5"}));
}

TEST(LensNames, NormalizeLowersAndCollapsesUnicodeWhiteSpace) {
    EXPECT_EQ(normalize_lens_name("  NIKON\u00a0 CORPORATION\t"), "nikon corporation");
    EXPECT_EQ(normalize_lens_name("İSTANBUL ΟΔΟΣ Σ"), "i\u0307stanbul \u03bf\u03b4\u03bf\u03c2 \u03c3");
}

TEST(LensNames, DisplayNameDropsARepeatedMaker) {
    // The comparison ignores case, and the model's own spelling is the one that is shown.
    EXPECT_EQ(format_maker_model_name("Canon", "canon EF 50mm"), "canon EF 50mm");
    EXPECT_EQ(format_maker_model_name("Sigma", "18-35mm"), "Sigma 18-35mm");
}

TEST(LensCameras, MatchStripsTheMakerFromBothKeys) {
    LensDatabase db;
    db.cameras = {{"Nikon Corporation", "Nikon D750", "Nikon F AF", 1.f}, {"Canon", "Canon EOS 5D", "Canon EF", 1.f},
                  {"Pentax", "Pentax", "Pentax KAF", 1.5f}};
    EXPECT_EQ(match_camera(db, "CANON", "EOS 5D"), 1u);
    EXPECT_EQ(match_camera(db, "CANON", "Canon EOS 5D"), 1u);
    EXPECT_EQ(match_camera(db, "NIKON CORPORATION", "NIKON D750"), 0u);
    // Stripping the maker from the model "Pentax" leaves an empty key, so an empty model and a
    // bare maker name both find this camera.
    EXPECT_EQ(match_camera(db, "Pentax", ""), 2u);
    EXPECT_EQ(match_camera(db, "Pentax", "PENTAX"), 2u);
    EXPECT_FALSE(match_camera(db, "Canon", "EOS 6D"));
    // The model exists, but under another maker, and that is not enough.
    EXPECT_FALSE(match_camera(db, "Sony", "EOS 5D"));
}

TEST(LensCameras, MakersMergeAsciiCaseSpellings) {
    LensDatabase db;
    db.cameras = {{"Leica Camera AG", "M9", "Leica M", 1.f}, {"LEICA CAMERA AG", "M10", "Leica M", 1.f},
                  {"Leica", "Q", "", 1.f}};
    // Whole maker names are compared, so "Leica" stays apart from "Leica Camera AG" although it is
    // a prefix of it.
    EXPECT_EQ(camera_makers(db), (std::vector<std::string>{"Leica", "Leica Camera AG"}));
    // The merged spelling still lists the cameras of both.
    EXPECT_EQ(cameras_of_maker_sorted(db, "Leica Camera AG"), (std::vector<size_t>{1, 0}));
    EXPECT_TRUE(camera_maker_equals(db, 1, "leica camera ag"));
    LensDatabase greek;
    greek.cameras = {{"Ελλάδα", "A", "", 1.f}};
    // Only ASCII letters are folded when makers are compared, so Greek capitals and small letters
    // remain different.
    EXPECT_FALSE(camera_maker_equals(greek, 0, "ελλάδα"));
}

TEST(LensLists, CropRatioAndMountsDecideWhatFits) {
    LensDatabase db;
    db.cameras = {{"Canon", "EOS 5D", "Canon EF", 1.f}, {"Canon", "EOS 7D", "Canon EF", 1.5f}};
    // Lets a body with the Canon EF mount take M42 lenses as well, which is how lens 3 gets into
    // the lists for both cameras.
    db.compat = {{"Canon EF", {"M42"}}};
    db.lenses = {lens("Canon", "EF-S 18-55mm", {"Canon EF-S"}, 1.5f), lens("Sigma", "B 50mm", {"Canon EF"}, 1.5f),
                 lens("Sigma", "A 50mm", {"Canon EF"}, 1.04f), lens("Zeiss", "Tessar", {"M42"}, 1.f),
                 lens("Nobody", "Mountless", {}, 1.f)};
    EXPECT_EQ(compatible_lenses(db, 0u), (std::vector<size_t>{2, 3}));  // 1.5 refused, 1.04 taken
    // A lens made for a larger sensor fits a smaller one: lens 2 has a crop ratio of 1.04 / 1.5,
    // about 0.69. Lens 0 still fails, since its mount is neither the camera's nor a compatible
    // one. Lens 2 precedes lens 1 because "A 50mm" sorts before "B 50mm".
    EXPECT_EQ(compatible_lenses(db, 1u), (std::vector<size_t>{2, 1, 3}));
    EXPECT_EQ(compatible_lenses(db, std::nullopt), (std::vector<size_t>{0, 4, 2, 1, 3}));
    EXPECT_EQ(compatible_lenses(db, 9u).size(), 5u);  // outside the list: every lens
    const LensCamera full{"Canon", "X", "Canon EF", 1.f};
    const std::vector<std::string> ef{"Canon EF"};
    EXPECT_FALSE(lens_fits_camera(db, 1, full, ef));
    EXPECT_TRUE(lens_fits_camera(db, 2, full, ef));
}

TEST(LensLists, LensesOfAMakerAreSortedByNameThenPlaceAndKeptOnce) {
    LensDatabase db;
    db.cameras = {{"Canon", "B body", "EF", 1.5f}, {"canon", "A body", "EF", 1.5f}, {"Nikon", "N", "F", 1.5f}};
    // Two calibrations of one name at places 0 and 2; the second camera takes only some.
    db.lenses = {lens("Canon", "EF 50mm", {"EF"}, 1.f), lens("Canon", "EF 35mm", {"EF"}, 1.f),
                 lens("Canon", "EF 50mm", {"EF"}, 1.5f), lens("Nikon", "AF 50mm", {"F"}, 1.f)};
    // Both spellings of Canon contribute their cameras, and a lens that fits both bodies is listed
    // once. The two "EF 50mm" entries are separate lenses, so both stay, in order of place.
    EXPECT_EQ(lenses_for_camera(db, std::nullopt, "Canon"), (std::vector<size_t>{1, 0, 2}));
    EXPECT_EQ(lenses_for_camera(db, std::nullopt, "Sony"), (std::vector<size_t>{}));
    EXPECT_EQ(lenses_for_camera(db, std::nullopt, "").size(), 4u);
    // Once a camera is given, the maker text no longer matters: camera 2 has mount F and gets lens
    // 3 despite "Canon".
    EXPECT_EQ(lenses_for_camera(db, 2u, "Canon"), (std::vector<size_t>{3}));
}

TEST(LensMatch, MostCountedWordsWinAndMakerWordsNeedTheExifName) {
    LensDatabase db;
    db.lenses = {lens("Nikon", "Nikkor 18-55mm", {"F"}, 1.5f),
                 lens("Nikon", "AF-S DX Nikkor 18-55mm f/3.5-5.6G VR", {"F"}, 1.5f),
                 lens("Nikon", "Nikon", {"F"}, 1.5f), lens("Sigma", "18-55mm", {"F"}, 1.5f)};
    EXPECT_EQ(match_lens(db, std::nullopt, "AF-S DX Nikkor 18-55mm f/3.5-5.6G VR"), 1u);
    // Equal counts: the first in display-name order ("nikon nikkor…" before "sigma 18-55mm").
    EXPECT_EQ(match_lens(db, std::nullopt, "Nikkor 18-55mm"), 0u);
    // Three models contain this word, but lens 3 is the one whose model has no other word.
    EXPECT_EQ(match_lens(db, std::nullopt, "18-55mm"), 3u);
    EXPECT_FALSE(match_lens(db, std::nullopt, "Zoom"));  // "Nikon" only has a maker word
    EXPECT_FALSE(match_lens(db, std::nullopt, ""));
}

}  // namespace
}  // namespace orvane
