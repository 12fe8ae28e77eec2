/*
 * Checks how a path's extension chooses a reader, and how the result is either handed on or
 * wrapped as the single smart-object layer of a new document. The path helpers are tested as plain
 * functions, while the opening tests go through a shared table of file formats that the fixture
 * fills with fake rows. Each fake reader logs its call, so a test can compare both the answer and
 * the row that gave it. The format table and the core services outlive a single test, so whoever
 * fills them has to empty them again.
 */
#include "model/document_open.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/core_services.h"
#include "model/smart_object.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

TEST(PathExtension, Table) {
    struct Case {
        const char* path;
        // No extension and an empty extension are different answers: "noext" gives no value, while
        // "trailing." gives an empty string.
        std::optional<std::string> ext;
    };
    const Case cases[] = {
        {"photo.PSD", "psd"},
        {"dir/archive.tar.orvane", "orvane"},
        {"/a/b.c/name", std::nullopt},  // a dot in a folder does not count
        {".psd", std::nullopt},         // the only dot is the first character
        {"..", std::nullopt},
        {"dir/..", std::nullopt},
        {"noext", std::nullopt},
        {"trailing.", ""},
        {"x/..hidden.JPG", "jpg"},
        {"dir/pic.PnG/", "png"},
        {"a.\xC3\x89XT", "\xC3\x89xt"},  // only ASCII letters are lower-cased
        {"a.p\xFFsd", "p\xEF\xBF\xBDsd"},  // invalid UTF-8 becomes the replacement character
        {"a.p\xF0\x9F\x98sd", "p\xEF\xBF\xBDsd"},  // a cut-short sequence is one replacement
        {"a.\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is one per byte
    };
    // The path is added to the failure message because all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(path_extension(c.path), c.ext) << c.path;
}

// Raster is the fallback: a path with no extension, or with one that belongs to neither of the
// other kinds, ends up there.
TEST(PathExtension, ReaderKinds) {
    EXPECT_EQ(reader_kind_for_path("photo.PSD"), DocumentReaderKind::Psd);
    EXPECT_EQ(reader_kind_for_path("photo.psb"), DocumentReaderKind::Psd);
    EXPECT_EQ(reader_kind_for_path("archive.tar.orvane"), DocumentReaderKind::Native);
    EXPECT_EQ(reader_kind_for_path(".psd"), DocumentReaderKind::Raster);
    EXPECT_EQ(reader_kind_for_path("image"), DocumentReaderKind::Raster);
    EXPECT_EQ(reader_kind_for_path("a.jpg"), DocumentReaderKind::Raster);
}

// Only the last extension is cut off, so "photo.tar.psd" keeps ".tar". ".psd" counts as having no
// extension and stays whole, and a path without a usable file name gets the fixed name.
TEST(PathExtension, SmartObjectNames) {
    EXPECT_EQ(smart_object_name_for_path("dir/photo.tar.psd"), "photo.tar");
    EXPECT_EQ(smart_object_name_for_path(".psd"), ".psd");
    EXPECT_EQ(smart_object_name_for_path("plain"), "plain");
    EXPECT_EQ(smart_object_name_for_path(".."), "Smart Object");
    EXPECT_EQ(smart_object_name_for_path("/"), "Smart Object");
    EXPECT_EQ(smart_object_name_for_path(""), "Smart Object");
    // Repaired as the raster opener repairs a document's name.
    EXPECT_EQ(smart_object_name_for_path("d/a\xF0\x9F\x98\xC0\xAF.png"), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Fake rows record which one ran. The raster row recognises any content, so the files it
// opens exist (empty) in a temporary folder.
class OpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileFormat psd;
        psd.name = "psd";
        psd.extensions = {"psd", "psb"};
        psd.read = [this](const std::filesystem::path& p, std::span<const uint8_t>) -> Result<OpenedFile> {
            // The path is logged in full here, but the raster row logs only the file name, because
            // its files lie in a temporary folder whose path differs between runs.
            calls.push_back("psd:" + p.string());
            Document d;
            d.name = "psd";
            return OpenedFile{std::move(d), {"a warning"}, {}};
        };
        add_file_format(std::move(psd));
        FileFormat native;
        native.name = "native";
        native.extensions = {"orvane"};
        native.read = [this](const std::filesystem::path& p, std::span<const uint8_t>) -> Result<OpenedFile> {
            calls.push_back("native:" + p.string());
            // This row fails on purpose, so tests can see that a reader's own error reaches the
            // caller unchanged.
            return CoreError::archive("broken archive");
        };
        add_file_format(std::move(native));
        FileFormat raster;
        raster.name = "raster";
        // The row lists no extensions and can be chosen only by content; accepting any bytes lets
        // it take the empty files.
        raster.sniff = [](std::span<const uint8_t>) { return true; };
        raster.read = [this](const std::filesystem::path& p, std::span<const uint8_t>) -> Result<OpenedFile> {
            calls.push_back("raster:" + p.filename().string());
            Document d;
            d.width = 30;
            d.height = 20;
            // These values tell the two documents apart once the file is wrapped. Size, mode and
            // exif must show up in the outer document, while the 16-bit depth, next_id 9 and the
            // guide must not.
            d.bit_depth = 16;
            d.next_id = 9;
            d.info["mode"] = "RGB";
            d.exif = std::vector<uint8_t>{1, 2};
            d.guides.push_back(Guide{});
            d.layers.push_back(Layer(LayerProps{}, LayerId{8}, TileMap{}));
            return OpenedFile{std::move(d), {}, {}};
        };
        add_file_format(std::move(raster));
        for (const char* name : {".psd", "scan.tif", "scan.png"}) std::ofstream(dir.file(name)).flush();
    }
    // The rows' lambdas hold a pointer to this fixture object, so they must leave the table before
    // it is destroyed.
    void TearDown() override { clear_file_formats(); }
    test::TempDir dir;
    std::vector<std::string> calls;
};

TEST_F(OpenTest, DispatchesByExtensionAndPassesErrorsOn) {
    Result<Document> psd = open_document_by_extension("photo.PSD");
    ASSERT_TRUE(psd.ok());
    EXPECT_EQ(psd->name, "psd");
    Result<Document> native = open_document_by_extension("archive.tar.orvane");
    ASSERT_FALSE(native.ok());
    EXPECT_EQ(native.error(), CoreError::archive("broken archive"));
    // The name ".psd" has no extension, so the file goes to the raster row and not to the psd row,
    // as the last log entry confirms.
    EXPECT_TRUE(open_document_by_extension(dir.file(".psd")).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"psd:photo.PSD", "native:archive.tar.orvane", "raster:.psd"}));
}

TEST_F(OpenTest, SmartObjectDocumentWrapsTheOpenedFile) {
    Result<Document> r = open_file_as_smart_object(dir.file("scan.tif"));
    ASSERT_TRUE(r.ok());
    const Document& doc = *r;
    EXPECT_EQ(doc.name, "scan");
    EXPECT_EQ(doc.bit_depth, 8);
    EXPECT_EQ(doc.width, 30u);
    EXPECT_EQ(doc.height, 20u);
    // The wrapper numbers its layers afresh: its one layer takes id 1, so the next free id is 2,
    // whatever the opened file used.
    EXPECT_EQ(doc.next_id, 2u);
    EXPECT_EQ(doc.info.at("mode"), "RGB");
    EXPECT_EQ(doc.exif, (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(doc.guides.empty());
    ASSERT_EQ(doc.layers.size(), 1u);
    const Layer& layer = doc.layers[0];
    EXPECT_EQ(layer.id, LayerId{1});
    EXPECT_EQ(layer.props.name, "scan");
    ASSERT_TRUE(layer.smart);
    EXPECT_EQ(layer.smart->quad, unit_quad(30.f, 20.f));
    EXPECT_TRUE(layer.smart->filters.empty());
    EXPECT_FALSE(layer.smart->link_path);
    EXPECT_FALSE(layer.smart->filter_mask);
    EXPECT_TRUE(layer.smart->filters_enabled && layer.smart->filter_mask_enabled);
    EXPECT_EQ(layer.smart->stack_mode, 0);
    EXPECT_EQ(layer.smart->document.bit_depth, 16);  // the embedded document keeps its depth
    EXPECT_EQ(layer.smart->document.next_id, 9u);

    // The native row's failure must come through instead of being wrapped in a smart object.
    EXPECT_FALSE(open_file_as_smart_object("x.orvane").ok());
}

TEST_F(OpenTest, SmartObjectLayerShowsTheRenderedContent) {
    LayerServices services;
    // Stands in for the renderer and paints only the last pixel inside the requested rectangle.
    // For the 30 by 20 document that is (29, 19), so the read below also proves that the whole
    // document area was requested.
    services.smart_render_filtered = [](const SmartObject& smart, const Rect& r) {
        TileMap out;
        out.write_pixel(r.right() - 1, r.bottom() - 1, Rgba{1.f, 0.f, 0.f, 1.f});
        EXPECT_EQ(smart.document.width, 30u);
        return out;
    };
    CoreServices core;
    core.layers = services;
    set_core_services(std::move(core));
    Result<Document> r = open_file_as_smart_object(dir.file("scan.png"));
    // Reset before the first assertion, because a failed ASSERT returns at once and would leave
    // the fake renderer installed for later tests.
    set_core_services(CoreServices{});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->layers[0].tiles()->read_pixel(29, 19), (Rgba{1.f, 0.f, 0.f, 1.f}));
}

TEST(OpenWithoutReaders, UnsupportedExtension) {
    // This test doesn't use the fixture, so it empties the table itself instead of relying on what
    // ran before.
    clear_file_formats();
    for (const char* path : {"a.psd", "a.orvane", "a.png", "noext"}) {
        Result<Document> r = open_document_by_extension(path);
        ASSERT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.error(), CoreError::format(std::string("unsupported file extension: ") + path));
    }
}

TEST(SmartObjectRecord, StackModeIsClamped) {
    SmartObject s;
    s.set_stack_mode(3);
    EXPECT_EQ(s.stack_mode, 3);
    // A value above the range is cut to the highest mode, 200 to 4, whereas 3 is stored as given.
    s.set_stack_mode(200);
    EXPECT_EQ(s.stack_mode, 4);
}

}  // namespace
}  // namespace orvane
