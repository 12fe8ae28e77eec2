// Opening files by kind in windowless runs: the extension picks the reader in any case,
// a camera-raw file becomes one smart-object layer with the developed picture, a failed
// reader's message reaches an alert (translated) and opens no view, and only layered
// files keep their path for Save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "camera_raw_dng_fixture.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using test::snapshot_saving_to;

using test::text_at;

uint64_t count_at(const JsonValue& state, std::string_view name) {
    const JsonValue* v = test::state_key(state, name);
    return v && v->kind() == JsonValue::Kind::Number ? v->as_number().u : UINT64_MAX;
}

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    test::write_text(path, std::string(bytes.begin(), bytes.end()));
}

// A reader that fails: the alert names the file on its first line and the reader's
// message, first letter upper-cased, on the second; in Vietnamese under "vi". No view.
TEST(OpenByKindSnapshot, AFailingReaderGivesAnAlertOfThePathAndTheMessageAndNoView) {
    const auto dir = test::scratch_folder("open-kind-psb");
    const auto psb = dir / "photo.PSB";
    test::write_text(psb, "not a Photoshop file at all");
    std::vector<std::string> messages;
    for (const char* lang : {"en", "vi"}) {
        SCOPED_TRACE(lang);
        const test::SnapshotShot r = snapshot_saving_to(dir, "", {psb.string(), "--lang", lang});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(count_at(r.state, "documents"), 0u);
        const std::vector<std::string> alerts = test::strings_at(r.state, "alerts");
        ASSERT_EQ(alerts.size(), 1u) << r.run.out;
        const std::string head = psb.string() + "\n";
        ASSERT_TRUE(alerts[0].starts_with(head)) << alerts[0];
        const std::string message = alerts[0].substr(head.size());
        ASSERT_FALSE(message.empty());
        messages.push_back(message);
    }
    // The Photoshop reader's own words (the extension chose it, whatever its case).
    EXPECT_EQ(messages[0], "The file could not be read: PSD: not a Photoshop file");
    EXPECT_EQ(messages[1], "Không đọc được tệp: PSD: not a Photoshop file");
}

// A package whose extension is written "Orvane" opens through the package reader and
// keeps its path: Save writes it in place. A JPEG has no document path: Save asks for
// one (the scripted answer), and the JPEG stays as it was.
TEST(OpenByKindSnapshot, APackageInAnyCaseKeepsItsPathAndAJpegHasNone) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("open-kind-package");
    const auto jpg = dir / "a.jpg", saved = dir / "saved.orvane", package = dir / "X.Orvane";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "gradient:red-blue", jpg.string()}).exit_code, 0);
    const test::SnapshotShot first = snapshot_saving_to(dir, saved.string(),
                                 {jpg.string(), "--lang", "en", "--action", "layer.duplicate", "--key", "Enter",
                                  "--then-action", "file.save"});
    ASSERT_EQ(first.run.exit_code, 0) << first.run.err;
    EXPECT_EQ(text_at(first.state, "status"), "Saved " + saved.string()) << first.run.out;
    const std::string jpeg_bytes = test::read_text(jpg);

    // Unanswered, Save on the JPEG writes nothing at all.
    const test::SnapshotShot unanswered =
        snapshot_saving_to(dir, "", {jpg.string(), "--lang", "en", "--then-action", "file.save"});
    ASSERT_EQ(unanswered.run.exit_code, 0) << unanswered.run.err;
    EXPECT_EQ(text_at(unanswered.state, "status"), "");
    EXPECT_EQ(test::read_text(jpg), jpeg_bytes);

    std::filesystem::rename(saved, package);
    const auto elsewhere = dir / "elsewhere.orvane";
    const test::SnapshotShot reopened = snapshot_saving_to(dir, elsewhere.string(),
                                    {package.string(), "--lang", "en", "--action", "layer.duplicate", "--key", "Enter",
                                     "--then-action", "file.save"});
    ASSERT_EQ(reopened.run.exit_code, 0) << reopened.run.err;
    EXPECT_EQ(test::strings_at(reopened.state, "alerts"), std::vector<std::string>{});
    EXPECT_EQ(text_at(reopened.state, "document"), "X");
    EXPECT_EQ(count_at(reopened.state, "layers"), 3u);
    EXPECT_EQ(text_at(reopened.state, "status"), "Saved " + package.string());
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

// A camera-raw file opens as one smart-object layer holding the developed picture: a
// ramp from dark on the left to bright on the right, opaque, never blank.
TEST(OpenByKindSnapshot, ADngOpensAsOneSmartObjectLayerShowingThePicture) {
    const auto dir = test::scratch_folder("open-kind-dng");
    test::DngMosaic mosaic;
    mosaic.width = 64;
    mosaic.height = 48;
    mosaic.value = [black = mosaic.black_level](uint32_t x, uint32_t) { return uint16_t(black + x * 60); };
    const auto dng = dir / "IMG_1.DNG", out = dir / "developed.png";
    write_bytes(dng, test::make_bayer_dng(mosaic));
    const test::SnapshotShot r = snapshot_saving_to(dir, "", {dng.string(), "--lang", "en", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    ASSERT_EQ(test::strings_at(r.state, "alerts"), std::vector<std::string>{}) << r.run.out;
    EXPECT_EQ(count_at(r.state, "layers"), 1u);
    // The snapshot lists smart filters only for a smart-object layer.
    const JsonValue* smart = test::state_key(r.state, "smart_filters");
    ASSERT_TRUE(smart);
    EXPECT_EQ(smart->kind(), JsonValue::Kind::Array);

    auto decoded = decode_image_file(out);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(layout_is_8bit(decoded->layout));
    const uint32_t w = decoded->width, h = decoded->height, ch = layout_channels(decoded->layout);
    ASSERT_GE(w, 16u);
    auto column_mean = [&](uint32_t x0, uint32_t x1) {
        double sum = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = x0; x < x1; ++x)
                for (uint32_t c = 0; c < 3 && c < ch; ++c) sum += decoded->u8[(size_t(y) * w + x) * ch + c];
        return sum / (double(h) * (x1 - x0) * std::min(ch, 3u));
    };
    const double left = column_mean(0, w / 8), right = column_mean(w - w / 8, w);
    EXPECT_LT(left, 80.0);
    EXPECT_GT(right, left + 100.0);
    if (layout_has_alpha(decoded->layout)) {
        for (size_t i = ch - 1; i < decoded->u8.size(); i += ch) ASSERT_EQ(decoded->u8[i], 255) << i;
    }
}

}  // namespace
}  // namespace orvane
