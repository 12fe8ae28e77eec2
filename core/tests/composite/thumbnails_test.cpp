/*
 * Checks thumbnail sizes, area averaging, and the document, file, layer, channel and filter mask
 * previews against bytes worked out by hand. Small helpers build a canvas, paint a layer from a
 * function and read one pixel back as four bytes, so that each test states its picture and its
 * result side by side. The file loading tests share a fixture that registers fake formats in a
 * global table before a test and empties it afterwards. Those formats write to one ordered log,
 * which proves which reader ran and which did not.
 */
#include "composite/thumbnails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "model/format_table.h"
#include "model/layer_style.h"
#include "base/parallel.h"
#include "model/smart_object.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// The canvas starts without layers. Tests push layers built with painted, whose colours are
// floats, so the expected bytes come from the conversion done while rendering.
Document make_doc(uint32_t w, uint32_t h) {
    Document doc;
    doc.name = "t";
    doc.width = w;
    doc.height = h;
    doc.bit_depth = 32;
    return doc;
}

// A layer painted by a function of the position (alpha 0 = left absent).
template <class F>
Layer painted(Document& doc, const char* name, uint32_t w, uint32_t h, F&& f) {
    // The document is used here to create the layer, but the finished layer is returned and the
    // caller must place it, either in doc.layers or as another layer's mask.
    Layer layer = doc.new_raster_layer(name);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const Rgba p = f(x, y);
            if (p.a > 0.f) layer.tiles()->write_pixel(int32_t(x), int32_t(y), p);
        }
    return layer;
}

// Pixels are stored row by row with four bytes each: in an image 2 wide, (1, 0) reads bytes 4 to
// 7. The index is not checked, so x and y must lie inside the image.
std::vector<uint8_t> pixel(const ThumbnailImage& img, uint32_t x, uint32_t y) {
    const size_t at = (size_t(y) * img.width + x) * 4;
    return {img.rgba[at], img.rgba[at + 1], img.rgba[at + 2], img.rgba[at + 3]};
}

// The longer side is brought down to the limit and the other side follows in proportion. Neither
// side drops below 1 and a picture that already fits is left at its size.
TEST(Thumbnails, FitSizes) {
    struct Case {
        uint32_t w, h, longest, tw, th;
    };
    // 1000 × 500 in 256 scales by 0.256 to 256 × 128. For 3000 × 1 in 40 the height would be 0.013
    // and is held at 1. A canvas with a zero side, or a limit of zero, gives 1 × 1 and no division
    // by zero.
    for (const Case& c : std::vector<Case>{{1000, 500, 256, 256, 128},
                                           {100, 50, 256, 100, 50},
                                           {3000, 1, 40, 40, 1},
                                           {0, 500, 256, 1, 1},
                                           {500, 0, 64, 1, 1},
                                           {30000, 30000, 64, 64, 64},
                                           {600, 300, 40, 40, 20},
                                           {5, 3, 2, 2, 1},  // 3 · 0.4 = 1.2 → 1
                                           {300, 500, 0, 1, 1}}) {
        EXPECT_EQ(thumbnail_fit_size(c.w, c.h, c.longest), (ThumbnailSize{c.tw, c.th}))
            << c.w << "x" << c.h << " in " << c.longest;
    }
}

TEST(Thumbnails, AreaAveragingWeighsPartlyCoveredPixels) {
    // 3 × 1 → 2 × 1: each output covers 1.5 sources.
    ThumbnailImage img{3, 1, {0, 10, 255, 255, 90, 10, 255, 255, 180, 10, 255, 0}};
    const ThumbnailImage out = shrink_rgba8_area_average(img, 2, 1);
    ASSERT_EQ(out.rgba.size(), 8u);
    EXPECT_EQ(pixel(out, 0, 0), (std::vector<uint8_t>{30, 10, 255, 255}));   // (0 + 45) / 1.5
    // The second output takes half of the middle pixel and all of the last one. Alpha is (127.5 +
    // 0) / 1.5 = 85, while the last pixel adds its full red of 180 although it is transparent.
    EXPECT_EQ(pixel(out, 1, 0), (std::vector<uint8_t>{150, 10, 255, 85}));  // (45 + 180) / 1.5
    // Alpha is averaged on its own: colour is not weighted by it.
    EXPECT_EQ(shrink_rgba8_area_average(img, 3, 1), img);
    EXPECT_EQ(shrink_rgba8_area_average(img, 9, 4), img);  // never enlarged
}

TEST(Thumbnails, DocumentThumbnailAveragesBlocksOfBytes) {
    // 4 × 2 canvas within 2: each output pixel is a 2 × 2 block.
    Document doc = make_doc(4, 2);
    doc.layers.push_back(painted(doc, "a", 4, 2, [](uint32_t x, uint32_t y) {
        // Column pairs 0–1 and 2–3 match the two output pixels, so red must not leak into the grey
        // block.
        if (x < 2) return Rgba{1.f, 0.f, 0.f, 1.f};  // red block
        // Row 1 of this half returns alpha 0 and is therefore not written. The block holds two
        // opaque grey pixels and two absent ones.
        return y == 0 ? Rgba{0.5f, 0.5f, 0.5f, 1.f} : Rgba{};  // half grey, half empty
    }));
    // Scaling 4 × 2 by 0.5 gives 2 × 1, and the ASSERTs on the size come before any pixel is read.
    const Result<ThumbnailImage> t = render_document_thumbnail_rgba8(doc, 2);
    ASSERT_TRUE(t.ok());
    ASSERT_EQ(t->width, 2u);
    ASSERT_EQ(t->height, 1u);
    EXPECT_EQ(pixel(*t, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    // 0.5 → byte 128 on two pixels, 0 on two: 64 in every channel.
    EXPECT_EQ(pixel(*t, 1, 0), (std::vector<uint8_t>{64, 64, 64, 128}));

    // When the canvas fits it keeps its size: the bytes themselves.
    const Result<ThumbnailImage> full = render_document_thumbnail_rgba8(doc, 256);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->width, 4u);
    EXPECT_EQ(pixel(*full, 2, 0), (std::vector<uint8_t>{128, 128, 128, 255}));
    EXPECT_EQ(pixel(*full, 3, 1), (std::vector<uint8_t>{0, 0, 0, 0}));

    // A canvas without width is not an error: the result is a 1 × 1 picture, which still holds its
    // four bytes.
    const Result<ThumbnailImage> empty = render_document_thumbnail_rgba8(make_doc(0, 7), 40);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->width, 1u);
    EXPECT_EQ(empty->rgba.size(), 4u);
}

// Guards the reduction when the source arrives in bands: an output row that straddles two bands
// must gather its share from both.
TEST(Thumbnails, DocumentThumbnailAcrossBandsMatchesOneReduction) {
    // 8 × 600 within 200: output row 85 covers source rows 255, 256 and 257, on both
    // sides of the first band's end.
    Document doc = make_doc(8, 600);
    // The colour changes exactly at row 256, so a row lost or counted twice at the band's end
    // would alter output row 85.
    doc.layers.push_back(painted(doc, "rows", 8, 600, [](uint32_t, uint32_t y) {
        return y < 256 ? Rgba{30.f / 255.f, 0.f, 0.f, 1.f} : Rgba{90.f / 255.f, 0.f, 0.f, 1.f};
    }));
    const Result<ThumbnailImage> t = render_document_thumbnail_rgba8(doc, 200);
    ASSERT_TRUE(t.ok());
    // 8 · 200 / 600 is 2.67, which rounds to 3 columns. Their edges cut through source pixels, but
    // the colour is constant along a row, so only the rows decide the expected values.
    ASSERT_EQ(t->width, 3u);
    ASSERT_EQ(t->height, 200u);
    // Each output row covers three source rows. Row 84 covers 252 to 254, all 30, and row 86
    // covers 258 to 260, all 90, so only row 85 mixes the two.
    EXPECT_EQ(pixel(*t, 1, 84)[0], 30);
    EXPECT_EQ(pixel(*t, 1, 85)[0], 70);  // (30 + 90 + 90) / 3
    EXPECT_EQ(pixel(*t, 1, 86)[0], 90);
    EXPECT_EQ(pixel(*t, 2, 199)[3], 255);

    // The same as reducing the whole byte image at once, on any pool size.
    const Result<ThumbnailImage> whole = render_document_thumbnail_rgba8(doc, 600);
    // With a limit of 600 nothing is reduced, so this is the full byte image, and one reduction of
    // it serves as the reference for the banded result.
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(shrink_rgba8_area_average(*whole, 3, 200), *t);
    // The size holds until this object leaves scope, so the last render runs with a pool of one
    // and must equal the earlier one.
    ScopedPoolSize pool(1);
    EXPECT_EQ(*render_document_thumbnail_rgba8(doc, 200), *t);
}

TEST(Thumbnails, DocumentThumbnailOfStyledLayersMatchesTheWholeFlattenReduced) {
    // Sizes whose output rows straddle source rows, a shadow and a stroke whose pixels
    // depend on their neighbours, and channels of fractional bytes: each flattened part
    // must give the pixels of the whole flatten.
    struct Case {
        uint32_t w, h, longest;
    };
    // The scales are uneven on purpose: 977 rows into 97 is about 10.07 source rows for each
    // output row, 1031 columns into 200 is 5.155, and 2900 rows into 64 is about 45.3.
    for (const Case c : {Case{613, 977, 97}, Case{1031, 517, 200}, Case{300, 2900, 64}}) {
        Document doc = make_doc(c.w, c.h);
        // An opaque ground whose three channels vary with different periods, so that a part taken
        // from the wrong position shows up as a different byte.
        doc.layers.push_back(painted(doc, "ground", c.w, c.h, [&](uint32_t x, uint32_t y) {
            return Rgba{float(x) / float(c.w), float(y % 97) / 96.f, float((x * 7 + y * 3) % 255) / 254.f, 1.f};
        }));
        Layer blot = painted(doc, "blot", c.w, c.h, [&](uint32_t x, uint32_t y) {
            // Blocks of 40 × 40 pixels in which every third diagonal is filled. This spreads many
            // edges over the canvas, and each edge gets shadow and stroke from pixels around it.
            const bool inside = (x / 40 + y / 40) % 3 == 0;
            return inside ? Rgba{0.9f, 0.2f, 0.1f, 0.75f} : Rgba{0.f, 0.f, 0.f, 0.f};
        });
        // The layer has no style until this call, so it must come before the shadow and stroke are
        // set.
        blot.style.emplace();
        blot.style->drop_shadow = Shadow{};
        blot.style->drop_shadow->distance = 9.f;
        blot.style->drop_shadow->size = 6.f;
        blot.style->stroke = Stroke{};
        blot.style->stroke->size = 3.f;
        doc.layers.push_back(std::move(blot));
        // The limit equals the longer side, so this render keeps the canvas size and gives the
        // unreduced reference.
        const Result<ThumbnailImage> whole = render_document_thumbnail_rgba8(doc, std::max(c.w, c.h));
        const Result<ThumbnailImage> small = render_document_thumbnail_rgba8(doc, c.longest);
        ASSERT_TRUE(whole.ok() && small.ok());
        EXPECT_EQ(*small, shrink_rgba8_area_average(*whole, small->width, small->height)) << c.w << " x " << c.h;
        // Declared inside the loop, so the pool size is restored at the end of each case and the
        // next case starts again with the usual pool.
        ScopedPoolSize pool(1);
        EXPECT_EQ(*render_document_thumbnail_rgba8(doc, c.longest), *small) << c.w << " x " << c.h;
    }
}

// Fake rows record what ran. The raster row recognises any content, so its files exist
// (empty) in a temporary folder.
class FileThumbnailTest : public ::testing::Test {
protected:
    using Content = std::span<const uint8_t>;
    // The handlers capture this and stay in the global format table, so they must not outlive the
    // fixture; TearDown removes them.
    void SetUp() override {
        FileFormat psd;
        psd.name = "psd";
        psd.extensions = {"psd", "psb"};
        psd.read = [this](const std::filesystem::path& p, Content) -> Result<OpenedFile> {
            // The call is logged before the failure check, so a failed attempt also appears in the
            // log.
            calls.push_back("psd " + p.filename().string());
            if (p.filename() == "broken.psd") return CoreError::format("not a psd");
            Document doc = make_doc(2, 2);
            doc.layers.push_back(painted(doc, "l", 2, 2, [](uint32_t, uint32_t) { return Rgba{0, 1, 0, 1}; }));
            return OpenedFile{std::move(doc), {"a warning"}, {}};
        };
        add_file_format(std::move(psd));

        FileFormat native;
        native.name = "native";
        native.extensions = {"orvane"};
        native.read = [this](const std::filesystem::path& p, Content) -> Result<OpenedFile> {
            calls.push_back("native " + p.filename().string());
            Document doc = make_doc(1, 1);
            doc.layers.push_back(painted(doc, "l", 1, 1, [](uint32_t, uint32_t) { return Rgba{0, 0, 1, 1}; }));
            return OpenedFile{std::move(doc), {}, {}};
        };
        // The stored PNG bytes {1, 2, 3}, "decoded" as a 4 × 2 image.
        native.thumbnail = [this](const std::filesystem::path& p, Content) -> Result<std::optional<ThumbnailImage>> {
            calls.push_back("stored " + p.filename().string());
            // An empty optional means that the file holds no stored picture, which is not an
            // error. The loader then turns to read, as the log in KindsByExtension shows.
            if (p.filename() == "plain.orvane") return std::optional<ThumbnailImage>{};
            const std::vector<uint8_t> bytes{1, 2, 3};
            // This second entry is written only past the check above, so its absence proves that
            // nothing was decoded.
            calls.push_back("png " + std::to_string(bytes.size()));
            // 4 × 2 pixels of four bytes make the 32 bytes, all 200, so any average of them is
            // still 200.
            return std::optional<ThumbnailImage>{ThumbnailImage{4, 2, std::vector<uint8_t>(32, 200)}};
        };
        add_file_format(std::move(native));

        FileFormat raster;
        raster.name = "raster";
        // This row lists no extensions and is reached by content alone.
        raster.sniff = [](Content) { return true; };
        raster.read = [this](const std::filesystem::path& p, Content) -> Result<OpenedFile> {
            calls.push_back("raster " + p.filename().string());
            // Opening through this row fails, so a test that gets a picture from it must have gone
            // through thumbnail.
            return CoreError::message("not opened for a thumbnail");
        };
        raster.thumbnail = [this](const std::filesystem::path& p, Content) -> Result<std::optional<ThumbnailImage>> {
            calls.push_back("image " + p.filename().string());
            if (p.filename() == "bad.png") return CoreError::image("cannot decode");
            // 600 × 300 is larger than the limits used in the tests, so the loader has to reduce
            // it; the constant byte 7 survives averaging.
            return std::optional<ThumbnailImage>{ThumbnailImage{600, 300, std::vector<uint8_t>(size_t(600) * 300 * 4, 7)}};
        };
        add_file_format(std::move(raster));
        // Creates the two files empty. The psd and native names used in the tests are never
        // created, since their fake handlers look at the name only.
        for (const char* name : {".psd", "bad.png"}) std::ofstream(dir.file(name)).flush();
    }
    // The table is global: without this, later tests would find handlers that point to a destroyed
    // fixture.
    void TearDown() override { clear_file_formats(); }
    std::filesystem::path file(const char* name) const { return dir.file(name); }
    test::TempDir dir;
    // Written by every handler in the order of the calls and compared as a whole at the end of a
    // test.
    std::vector<std::string> calls;
};

TEST_F(FileThumbnailTest, KindsByExtension) {
    // The registered extension is lower case, so this also checks that case is ignored.
    const Result<ThumbnailImage> psd = load_file_thumbnail(file("SHOT.PSD"), 256);
    ASSERT_TRUE(psd.ok());
    EXPECT_EQ(pixel(*psd, 0, 0), (std::vector<uint8_t>{0, 255, 0, 255}));

    // The stored 4 × 2 picture exceeds the limit of 2, so it is reduced to 2 × 1 after loading.
    const Result<ThumbnailImage> stored = load_file_thumbnail(file("doc.orvane"), 2);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->width, 2u);
    EXPECT_EQ(stored->height, 1u);
    EXPECT_EQ(pixel(*stored, 1, 0), (std::vector<uint8_t>{200, 200, 200, 200}));

    const Result<ThumbnailImage> plain = load_file_thumbnail(file("plain.orvane"), 256);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(pixel(*plain, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));

    // The standard library treats a name that is only a dot and letters as having no extension.
    // The psd row is thus not chosen and the raster row takes the file by content, giving 600 ×
    // 300 in 40 = 40 × 20.
    const Result<ThumbnailImage> hidden = load_file_thumbnail(file(".psd"), 40);  // no extension
    ASSERT_TRUE(hidden.ok());
    EXPECT_EQ(hidden->width, 40u);
    EXPECT_EQ(hidden->height, 20u);
    EXPECT_EQ(pixel(*hidden, 3, 3), (std::vector<uint8_t>{7, 7, 7, 7}));

    // There is no "native doc.orvane" entry because the stored picture was enough, and no "raster
    // .psd" entry because thumbnail is used in place of read.
    EXPECT_EQ(calls, (std::vector<std::string>{"psd SHOT.PSD", "stored doc.orvane", "png 3", "stored plain.orvane",
                                               "native plain.orvane", "image .psd"}));
}

// A failure ends the search. The raster row would accept any content, yet broken.psd is not handed
// on to it, and the kind of the first error reaches the caller.
TEST_F(FileThumbnailTest, TheFirstFailingReaderAnswers) {
    const Result<ThumbnailImage> psd = load_file_thumbnail(file("broken.psd"), 256);
    ASSERT_FALSE(psd.ok());
    EXPECT_EQ(psd.error().kind(), CoreError::Kind::Format);
    const Result<ThumbnailImage> png = load_file_thumbnail(file("bad.png"), 256);
    ASSERT_FALSE(png.ok());
    EXPECT_EQ(png.error().kind(), CoreError::Kind::Image);
    EXPECT_EQ(calls, (std::vector<std::string>{"psd broken.psd", "image bad.png"}));
}

TEST(Thumbnails, LayerPreviews) {
    Document doc = make_doc(3, 1);
    doc.layers.push_back(painted(doc, "red", 3, 1, [](uint32_t x, uint32_t) {
        return x == 0 ? Rgba{1.f, 0.f, 0.f, 1.f} : Rgba{};
    }));
    // The id is kept, not a reference, because the later push_back calls may move the layers in
    // memory.
    const LayerId red = doc.layers.back().id;
    // Within 1: one output pixel, samples at columns 0, 1 and 2 of each of three rows.
    const std::optional<ThumbnailImage> p = render_layer_content_preview(doc, red, 1);
    // Sampling three columns in each of three rows gives nine samples, of which three are red: 3 ·
    // 255 / 9 = 85 for alpha.
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width, 1u);
    // Pure red, not darkened by the transparent samples; alpha 3/9 → 85.
    EXPECT_EQ(pixel(*p, 0, 0), (std::vector<uint8_t>{255, 0, 0, 85}));

    // An empty raster layer still has a preview, 3 × 1 transparent pixels or 12 zero bytes,
    // whereas a group or an unknown id gives none.
    doc.layers.push_back(doc.new_raster_layer("empty"));
    const std::optional<ThumbnailImage> empty = render_layer_content_preview(doc, doc.layers.back().id, 64);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->rgba, std::vector<uint8_t>(12, 0));

    doc.layers.push_back(doc.new_group_layer("g"));
    EXPECT_FALSE(render_layer_content_preview(doc, doc.layers.back().id, 64));
    EXPECT_FALSE(render_layer_content_preview(doc, LayerId{999}, 64));
}

TEST(Thumbnails, MaskLayerPreviewShowsTheDefaultWhereTransparent) {
    Document doc = make_doc(2, 1);
    Layer owner = doc.new_raster_layer("owner");
    Layer mask_layer = painted(doc, "mask", 2, 1, [](uint32_t x, uint32_t) {
        return x == 1 ? Rgba{1.f, 1.f, 1.f, 1.f} : Rgba{};
    });
    // The id must be read before the layer is moved into the mask below.
    const LayerId mask_id = mask_layer.id;
    owner.mask = LayerMask(std::move(mask_layer), 0.25f);
    doc.layers.push_back(std::move(owner));
    // The mask layer is not in doc.layers but hangs on its owner, so the lookup by id has to reach
    // masks as well.
    const std::optional<ThumbnailImage> p = render_layer_content_preview(doc, mask_id, 64);
    ASSERT_TRUE(p);
    EXPECT_EQ(pixel(*p, 0, 0), (std::vector<uint8_t>{64, 64, 64, 255}));  // trunc(63.75 + 0.5)
    EXPECT_EQ(pixel(*p, 1, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(Thumbnails, ChannelAndFilterMaskThumbnails) {
    Document doc = make_doc(4, 2);
    MaskTiles mask;
    mask.write_value(1, 1, 0.5f);
    mask.write_value(3, 1, 1.f);
    mask.write_value(0, 0, 1.f);  // between sample points: never read
    // The mask is passed without a move because it is used again below as a filter mask.
    doc.channels.push_back(AlphaChannel{"Alpha 1", mask});
    // Within 2: 2 × 1, sampled at (1, 1) and (3, 1).
    const std::optional<ThumbnailImage> c = render_channel_thumbnail_rgba8(doc, 0, 2);
    ASSERT_TRUE(c);
    // 0.5 · 255 = 127.5 rounds up to 128. Values are shown as opaque grey, with alpha 255.
    EXPECT_EQ(c->rgba, (std::vector<uint8_t>{128, 128, 128, 255, 255, 255, 255, 255}));
    EXPECT_FALSE(render_channel_thumbnail_rgba8(doc, 1, 2));

    Layer smart = doc.new_raster_layer("smart");
    const LayerId smart_id = smart.id;
    smart.smart = std::make_unique<SmartObject>(SmartObject::from_document(make_doc(4, 2)));
    doc.layers.push_back(std::move(smart));
    // A smart object without a filter mask has no thumbnail; neither has a plain layer or an
    // unknown id, checked at the end.
    EXPECT_FALSE(render_filter_mask_thumbnail_rgba8(doc, smart_id, 2));
    doc.layers.back().smart->filter_mask = mask;
    // A limit of 40 leaves the 4 × 2 size, so every pixel is sampled and the value at (0, 0),
    // skipped above, now shows.
    const std::optional<ThumbnailImage> f = render_filter_mask_thumbnail_rgba8(doc, smart_id, 40);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->width, 4u);
    EXPECT_EQ(pixel(*f, 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(*f, 1, 0), (std::vector<uint8_t>{0, 0, 0, 255}));  // no value: 0
    doc.layers.push_back(doc.new_raster_layer("plain"));
    EXPECT_FALSE(render_filter_mask_thumbnail_rgba8(doc, doc.layers.back().id, 40));
    EXPECT_FALSE(render_filter_mask_thumbnail_rgba8(doc, LayerId{999}, 40));
}

TEST(Thumbnails, CallerSizes) {
    // A 1000 × 500 document: 256 for native files and recent files, 64 for the Layers
    // panel, 40 for channels and filter masks.
    Document doc = make_doc(1000, 500);
    doc.layers.push_back(painted(doc, "block", 8, 8, [](uint32_t, uint32_t) { return Rgba{1, 1, 1, 1}; }));
    doc.channels.push_back(AlphaChannel{"Alpha 1", MaskTiles{}});
    const Result<ThumbnailImage> file = render_document_thumbnail_rgba8(doc, 256);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ((ThumbnailSize{file->width, file->height}), (ThumbnailSize{256, 128}));
    EXPECT_EQ(file->rgba.size(), size_t(256) * 128 * 4);
    // Output (0, 0) covers 3.90625 × 3.90625 sources, all white and opaque.
    EXPECT_EQ(pixel(*file, 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    // This output pixel starts at source 5 · 3.90625 = 19.5, well outside the 8 × 8 block, so it
    // is fully transparent.
    EXPECT_EQ(pixel(*file, 5, 5), (std::vector<uint8_t>{0, 0, 0, 0}));
    const std::optional<ThumbnailImage> layer = render_layer_content_preview(doc, doc.layers[0].id, 64);
    ASSERT_TRUE(layer);
    EXPECT_EQ((ThumbnailSize{layer->width, layer->height}), (ThumbnailSize{64, 32}));
    const std::optional<ThumbnailImage> channel = render_channel_thumbnail_rgba8(doc, 0, 40);
    ASSERT_TRUE(channel);
    EXPECT_EQ((ThumbnailSize{channel->width, channel->height}), (ThumbnailSize{40, 20}));
    // A channel without stored values is opaque black, unlike the transparent empty area of a
    // document.
    EXPECT_EQ(pixel(*channel, 7, 3), (std::vector<uint8_t>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace orvane
