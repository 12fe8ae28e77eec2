// The JPEG export encoded while the JPEG it exports decodes: the bytes of the usual export
// of the opened document, on every pool size, and no stand-in for it once the document's
// pixels or the export's settings differ from what was streamed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/parallel.h"
#include "io/flat/jpeg_open.h"
#include "io/flat/jpeg_open_watcher.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/raster_export.h"
#include "io/streamed_jpeg_export.h"

namespace orvane {
namespace {

// Every byte value in every channel (the export must give each back from the tiles'
// floats), with noise and edges so that bands out of place show.
std::vector<uint8_t> picture(uint32_t w, uint32_t h) {
    std::vector<uint8_t> px(size_t(w) * h * 3);
    uint32_t state = 12345;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            uint8_t* p = &px[(size_t(y) * w + x) * 3];
            p[0] = uint8_t((x + y) & 255);
            p[1] = uint8_t(((x / 3) ^ (y * 7)) & 255);
            p[2] = uint8_t((state >> 11) & 255);
        }
    return px;
}

std::vector<uint8_t> jpeg_file(uint32_t w, uint32_t h) {
    auto bytes = encode_jpeg(picture(w, h), w, h, 11, 1, 3, std::nullopt, false, false);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : std::vector<uint8_t>{};
}

// The document opened from the file with the streamed export watching its rows.
Document open_watched(const std::vector<uint8_t>& file, StreamedJpegExport& streamed) {
    ScopedJpegOpenWatcher watching(&streamed);
    Result<Document> doc = open_jpeg_document(file, "picture.jpg");
    EXPECT_TRUE(doc.ok());
    return doc.ok() ? std::move(*doc) : Document{};
}

struct Size {
    uint32_t width, height;
    size_t workers;  // 0: the whole pool
};

class StreamedJpegExportSizes : public ::testing::TestWithParam<Size> {};

TEST_P(StreamedJpegExportSizes, GivesTheBytesOfTheUsualExport) {
    const Size size = GetParam();
    std::optional<ScopedPoolSize> pool;
    if (size.workers) pool.emplace(size.workers);
    const std::vector<uint8_t> file = jpeg_file(size.width, size.height);
    const ExportOptions options;
    StreamedJpegExport streamed(options);
    const Document doc = open_watched(file, streamed);
    ASSERT_EQ(doc.width, size.width);
    Result<std::vector<uint8_t>> usual = encode_flat_export(doc, ExportFormat::Jpeg, options);
    ASSERT_TRUE(usual.ok());
    std::optional<Result<std::vector<uint8_t>>> got = finish_streamed_jpeg_export(doc, streamed, options);
    ASSERT_TRUE(got.has_value());
    ASSERT_TRUE(got->ok());
    EXPECT_TRUE(**got == *usual) << (*got)->size() << " bytes against " << usual->size();
}

// Heights that end inside a band and a group, widths off the MCU grid, the size where the
// large-image tables begin, one worker and the pool; pictures whose encoded rows are handed
// back while later ones are still encoded (megabytes of RGB).
INSTANTIATE_TEST_SUITE_P(Sizes, StreamedJpegExportSizes,
                         ::testing::Values(Size{700, 301, 0}, Size{700, 301, 1}, Size{1301, 37, 0}, Size{33, 1400, 0},
                                           Size{1, 1, 0}, Size{640, 480, 2}, Size{2001, 1203, 0},
                                           Size{2001, 1203, 1}));

TEST(StreamedJpegExport, PixelsChangedSinceTheOpenAreExportedAsUsual) {
    const std::vector<uint8_t> file = jpeg_file(300, 200);
    const ExportOptions options;
    StreamedJpegExport streamed(options);
    Document doc = open_watched(file, streamed);
    ASSERT_FALSE(doc.layers.empty());
    doc.layers.front().tiles()->write_pixel(10, 10, Rgba{1.f, 0.f, 0.f, 1.f});
    EXPECT_FALSE(finish_streamed_jpeg_export(doc, streamed, options).has_value());
}

TEST(StreamedJpegExport, OtherSettingsAreExportedAsUsual) {
    const std::vector<uint8_t> file = jpeg_file(300, 200);
    StreamedJpegExport streamed{ExportOptions{}};
    const Document doc = open_watched(file, streamed);
    for (const auto& change : {+[](ExportOptions& o) { o.jpeg_quality = 6; }, +[](ExportOptions& o) { o.jpeg_format = 2; },
                               +[](ExportOptions& o) { o.jpeg_format = 0; }}) {
        ExportOptions other;
        change(other);
        EXPECT_FALSE(finish_streamed_jpeg_export(doc, streamed, other).has_value());
    }
}

// A decoder that stops short: the encoder stops waiting once the open is over, and the
// export is made as usual.
TEST(StreamedJpegExport, RowsThatNeverCameLeaveNothingToFinish) {
    StreamedJpegExport streamed{ExportOptions{}};
    streamed.start(64, 100);
    const std::vector<uint8_t> row(64 * 3, 7);
    for (uint32_t y = 0; y < 40; ++y) streamed.rows(y, 1, row.data(), row.size());
    streamed.opened(nullptr);
    EXPECT_EQ(streamed.opened_tiles(), nullptr);
    EXPECT_FALSE(streamed.take_body().ok());
}

}  // namespace
}  // namespace orvane
