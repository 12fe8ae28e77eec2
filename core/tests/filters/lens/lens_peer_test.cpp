// Queries and calibrations against liblensfun on the same data (the peer program of core/tests/lensfun_peer/).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "filters/lens/lens_calibration.h"
#include "filters/lens/lens_profiles.h"
#include "support/peer_required.h"

namespace orvane {
namespace {

// Empty fields between two tabs are kept, but an empty field after the last tab is lost, because
// getline finds nothing left to read: "a\t\tb" gives three fields and "a\t" gives one. Callers
// index the result directly, so a row must end in a non-empty field to keep its full count.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string f;
    std::istringstream in(line);
    while (std::getline(in, f, '\t')) out.push_back(f);
    return out;
}

// Nine significant digits tell any two different floats apart, so lenses that differ only slightly
// in crop still get different keys. The text is compared with what the peer printed, so both sides
// have to format crop alike.
std::string f32(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

::testing::AssertionResult peer_built() {
    if (std::string(ORVANE_LENSFUN_PEER).empty())
        return ::testing::AssertionFailure() << "liblensfun (liblensfun-dev) is needed for the peer program";
    return ::testing::AssertionSuccess();
}

TEST(LensPeer, MatchCameraFindsWhatLensfunFindsForEveryCamera) {
    ORVANE_REQUIRE_PEER(peer_built());
    const LensDatabase& db = lens_database();
    std::string input;
    // One line per camera, in database order. The answers carry no index of their own, so the loop
    // below pairs them with the cameras purely by position.
    for (const LensCamera& c : db.cameras) input += c.maker + "\t" + c.model + "\n";
    const auto run = test::run_tool({ORVANE_LENSFUN_PEER, "cameras"}, test::with_input(input));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::istringstream lines(run.out);
    size_t compared = 0;
    for (const LensCamera& c : db.cameras) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        // The match is an index into db.cameras and need not be the place of c itself. Agreement
        // is judged by the maker and model stored there, so entries with the same names do not
        // count as a difference.
        const std::optional<size_t> ours = match_camera(db, c.maker, c.model);
        const std::vector<std::string> theirs = fields(line);
        ASSERT_TRUE(ours.has_value()) << c.maker << " / " << c.model;
        ASSERT_GE(theirs.size(), 2u) << line;
        EXPECT_EQ(db.cameras[*ours].maker, theirs[0]) << c.model;
        EXPECT_EQ(db.cameras[*ours].model, theirs[1]) << c.maker;
        ++compared;
    }
    EXPECT_EQ(compared, db.cameras.size());
}

// One "L" line of the peer's output with the calibration rows that followed it. The rows stay as
// split text, since the meaning of their columns depends on the letter in column 0.
struct PeerLens {
    float min_focal = 0, max_focal = 0;
    std::vector<std::vector<std::string>> rows;
};

// Builds the same text as fields 1 to 4 of a peer "L" line: maker, model, crop and the mounts
// joined by "|", so that mounts A and B give "A|B" and no mounts give an empty last part. A change
// in either format makes lookups miss, and missed lenses are skipped without a failure.
std::string key_of(const LensProfile& l) {
    std::string mounts;
    for (const auto& m : l.mounts) mounts += (mounts.empty() ? "" : "|") + m;
    return l.maker + "\t" + l.model + "\t" + f32(l.crop) + "\t" + mounts;
}

// Distortion and TCA at calibrated focal lengths (between them lensfun interpolates on a
// spline, the core linearly); vignetting at calibrations and halfway between two, for the
// lenses whose calibrated focal range is lensfun's range too.
TEST(LensPeer, CalibrationsAgreeWithLensfunAtCalibratedFocalLengths) {
    ORVANE_REQUIRE_PEER(peer_built());
    const auto run = test::run_tool({ORVANE_LENSFUN_PEER, "lenses"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::map<std::string, PeerLens> peer;
    std::set<std::string> repeated;
    PeerLens* current = nullptr;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const auto f = fields(line);
        if (f[0] == "L") {
            const std::string key = f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4];
            // A second lens with the same key would add its rows to the first one's and overwrite
            // its focal range, so the key is remembered and left out of the comparison.
            if (peer.contains(key)) repeated.insert(key);
            // Inserting into a std::map does not move its existing elements, so this pointer stays
            // valid while later lenses are added.
            current = &peer[key];
            current->min_focal = std::stof(f[5]);
            current->max_focal = std::stof(f[6]);
        } else if (current) {
            current->rows.push_back(f);
        }
    }
    const LensDatabase& db = lens_database();
    std::map<std::string, int> ours_count;
    for (const LensProfile& l : db.lenses) ++ours_count[key_of(l)];

    size_t distortion = 0, tca = 0, vignetting = 0, between = 0;
    for (const LensProfile& l : db.lenses) {
        const std::string key = key_of(l);
        // A key has to name exactly one lens on both sides; otherwise rows could be checked
        // against the wrong calibration.
        if (ours_count[key] > 1 || repeated.contains(key) || !peer.contains(key)) continue;
        const PeerLens& p = peer[key];
        // Terms of different models cannot be compared slot by slot, so a lens that mixes
        // distortion kinds, or poly3 with linear TCA, sits out the rows of that type only. An
        // empty list leaves the flag true.
        bool one_dist_model = true, one_tca_kind = true;
        for (const auto& d : l.distortion) one_dist_model &= d.kind == l.distortion.front().kind;
        for (const auto& t : l.tca) one_tca_kind &= t.poly3 == l.tca.front().poly3;
        const auto [lo, hi] = lens_focal_range(l);
        const bool same_range = lo == p.min_focal && hi == p.max_focal;
        for (const auto& row : p.rows) {
            SCOPED_TRACE(key + " " + row[0] + " " + row[1] + " " + row[2]);
            if (row[0] == "D" && one_dist_model) {
                // "D" and "T" rows carry the focal length in column 2, while "V" and "W" rows have
                // focal length in column 1 and aperture in column 2.
                const LensCorrection c = interpolate_lens_calibration(l, std::stof(row[2]), 8.f, 0.f, 1000, 1000);
                ASSERT_EQ(c.distortion_on, 1u);
                std::array<float, 3> terms{};  // lensfun's order: a, b, c / k1 / k1, k2
                // The slot in c.distortion is the power of the radius that the term multiplies:
                // Ptlens a, b, c sit in slots 3, 2, 1, and Poly5 k1, k2 in slots 2 and 4. Terms a
                // model lacks stay 0 and are compared as 0.
                switch (l.distortion.front().kind) {
                    case DistortionKind::Ptlens: terms = {c.distortion[3], c.distortion[2], c.distortion[1]}; break;
                    case DistortionKind::Poly3: terms = {c.distortion[2], 0.f, 0.f}; break;
                    case DistortionKind::Poly5: terms = {c.distortion[2], c.distortion[4], 0.f}; break;
                }
                for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(terms[i], std::stof(row[3 + i]), 1e-5f) << i;
                ++distortion;
            } else if (row[0] == "T" && one_tca_kind) {
                const LensCorrection c = interpolate_lens_calibration(l, std::stof(row[2]), 8.f, 0.f, 1000, 1000);
                ASSERT_EQ(c.tca_on, 1u);
                // lensfun keeps red and blue interleaved: vr, vb, cr, cb, br, bb (linear: kr, kb).
                const std::array<float, 6> theirs_in_ours = {std::stof(row[3]), std::stof(row[5]), std::stof(row[7]),
                                                             std::stof(row[4]), std::stof(row[6]), std::stof(row[8])};
                // Our array holds the three red terms first and then the three blue ones, hence
                // columns 3, 5, 7 followed by 4, 6, 8.
                for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(c.tca[i], theirs_in_ours[i], 1e-5f) << i;
                ++tca;
            } else if (row[0] == "V" && same_range) {
                const LensCorrection c = interpolate_lens_calibration(l, std::stof(row[1]), std::stof(row[2]), 0.f, 1000, 1000);
                ASSERT_EQ(c.vignetting_on, 1u);
                for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(c.vignetting[i], std::stof(row[3 + i]), 1e-5f) << i;
                ++vignetting;
            } else if (row[0] == "W" && same_range) {
                const LensCorrection c = interpolate_lens_calibration(l, std::stof(row[1]), std::stof(row[2]), 0.f, 1000, 1000);
                // Column 3 says whether lensfun found any vignetting at this point, which shifts
                // the terms to columns 4 to 6. Both sides must agree on the absence too.
                ASSERT_EQ(c.vignetting_on, row[3] == "1" ? 1u : 0u);
                if (c.vignetting_on != 0) {
                    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(c.vignetting[i], std::stof(row[4 + i]), 1e-5f) << i;
                }
                ++between;
            }
        }
    }
    // Lenses and rows are skipped silently above, so these floors keep the test from passing when
    // a key or format mismatch leaves little or nothing to compare.
    EXPECT_GT(distortion, 3000u);
    EXPECT_GT(tca, 1000u);
    EXPECT_GT(vignetting, 5000u);
    EXPECT_GT(between, 500u);
}

}  // namespace
}  // namespace orvane
