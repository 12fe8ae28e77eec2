// Opening a document package that this build refuses: the alert names the file and the
// reason in the interface language, numbers and names from the file kept as they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/native/zip_archive.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A package of one manifest that says `version` and holds one layer record per entry of
// `layers`, and the member "tiles/1/0_0" holding `tile` when it is not empty.
fs::path package_with(const fs::path& dir, const std::string& name, int version, const std::string& layers,
                      const std::string& tile = "") {
    // The manifest is joined as raw text, so name, layers and kinds must already be valid JSON
    // pieces. The fixed next_id of 9 stays above the layer ids used here, 1 and 4.
    const std::string manifest = R"({"format":"orvane","version":)" + std::to_string(version) +
                                 R"(,"name":"d","width":8,"height":8,"next_id":9,"layers":[)" + layers + "]}";
    std::vector<uint8_t> bytes;
    ZipMemorySink sink(bytes);
    ZipWriter zip(sink);
    // A failure here is recorded with EXPECT, since the ASSERT macros return without a value and
    // can't be used in a function that returns a path.
    EXPECT_TRUE(zip.add_member("manifest.json",
                               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(manifest.data()),
                                                        manifest.size()),
                               ZipMethod::Deflate)
                    .ok());
    // Stored keeps the tile bytes as given, so "abc" reaches the reader as a three-byte entry, one
    // short of the four-byte size prefix.
    if (!tile.empty()) {
        EXPECT_TRUE(zip.add_member("tiles/1/0_0",
                                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(tile.data()), tile.size()),
                                   ZipMethod::Stored)
                        .ok());
    }
    // The archive's central directory is written last, so bytes is a complete zip only after this
    // call.
    EXPECT_TRUE(zip.finish().ok());
    const fs::path p = dir / name;
    // The iterator range carries the length, so zero bytes inside the archive don't cut the string
    // short.
    test::write_text(p, std::string(bytes.begin(), bytes.end()));
    return p;
}

// The tiles argument is JSON text, not a quoted string: "[[0,0]]" with id 1 pairs with the member
// "tiles/1/0_0".
std::string layer(int id, const std::string& kind, const std::string& tiles = "[]") {
    return R"({"id":)" + std::to_string(id) + R"(,"name":"L","visible":true,"locked":false,"opacity":1,)"
           R"("blend_mode":"normal","kind":")" + kind + R"(","tiles":)" + tiles + "}";
}

TEST(DamagedPackageAlerts, TheReasonIsShownInTheInterfaceLanguage) {
    const fs::path dir = test::scratch_folder("damaged-package-alerts");
    // The packages are written while this table is initialised, before the first run. Both version
    // cases write newer.orvane with the same content, so the second overwrites the first
    // harmlessly.
    const struct {
        fs::path file;
        const char* lang;
        const char* alert;
    } cases[] = {
        {package_with(dir, "newer.orvane", 3, layer(1, "raster")), "vi",
         "newer.orvane\nKhông đọc được tệp: phiên bản tài liệu 3 mới hơn phiên bản được hỗ trợ 2"},
        {package_with(dir, "newer.orvane", 3, layer(1, "raster")), "en",
         "newer.orvane\nThe file could not be read: document version 3 is newer than supported 2"},
        {package_with(dir, "kind.orvane", 1, layer(1, "Raster")), "vi",
         "kind.orvane\nKhông đọc được tệp: loại lớp không xác định 'Raster'"},
        {package_with(dir, "twice.orvane", 1, layer(4, "raster") + "," + layer(4, "raster")), "vi",
         "twice.orvane\nTrùng mã lớp LayerId(4)"},
        {package_with(dir, "cut.orvane", 1, layer(1, "raster", "[[0,0]]"), "abc"), "vi",
         "cut.orvane\nKhông đọc được tệp: giải nén ô thất bại: mục ngắn hơn tiền tố kích thước 4 byte của nó"},
    };
    for (const auto& c : cases) {
        const test::SnapshotShot shot = test::snapshot_run({c.file.string(), "--lang", c.lang, "--size", "900x600"});
        test::expect_snapshot_keys(shot, {{"documents", "0"}});
        const JsonValue* alerts = shot.state.find("alerts");
        ASSERT_TRUE(alerts && alerts->kind() == JsonValue::Kind::Array) << shot.run.out;
        ASSERT_EQ(alerts->as_array().size(), 1u) << shot.run.out;
        // Each expected text starts with the file name, so joining it to dir gives the full path,
        // a newline and then the reason.
        EXPECT_EQ(alerts->as_array()[0].as_string(), (dir / c.alert).string()) << c.lang;
    }
}

}  // namespace
}  // namespace orvane
