#include "model/format_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace orvane {
namespace {

using Content = std::span<const uint8_t>;

// A row that opens (as a document named after the row) and writes nothing but its name.
FileFormat row(std::string name, std::vector<std::string> extensions, std::optional<char> first_byte,
               bool reads = true, bool writes = false) {
    FileFormat f;
    f.name = name;
    f.extensions = std::move(extensions);
    if (first_byte)
        f.sniff = [b = *first_byte](Content bytes) { return !bytes.empty() && bytes[0] == uint8_t(b); };
    if (reads)
        f.read = [name](const std::filesystem::path&, Content bytes) -> Result<OpenedFile> {
            Document d;
            d.name = name + ":" + std::to_string(bytes.size());
            return OpenedFile{std::move(d), {}, {}};
        };
    if (writes) f.write = [](const Document&, const std::filesystem::path&, const ExportOptions&) { return Status{}; };
    return f;
}

class FormatTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        add_file_format(row("raw", {"dng", "nef"}, std::nullopt, true, false));
        add_file_format(row("pdf", {"pdf"}, std::nullopt, false, true));
        add_file_format(row("a", {"png"}, 'A', true, true));
        add_file_format(row("b", {"jpg"}, 'B', true, true));
        for (auto [name, text] : {std::pair{"a.jpg", "A1"}, {"b.pdf", "B22"}, {"c.png", "C"}, {"noext", "B"}})
            std::ofstream(dir.file(name)) << text;
    }
    void TearDown() override { clear_file_formats(); }

    // The opening row's document name, or the error's text.
    std::string opens(const std::filesystem::path& path) {
        Result<FormatForOpening> found = format_for_opening(path);
        if (!found) return found.error().fmt();
        Result<OpenedFile> opened = found->format->read(path, found->content);
        return opened ? opened->document.name : opened.error().fmt();
    }
    test::TempDir dir;
};

TEST_F(FormatTableTest, OpeningGoesByExtensionThenByContent) {
    // A row without a sniff answers for its extensions without reading the file.
    EXPECT_EQ(opens("/nowhere/shot.NEF"), "raw:0");
    // Every other file is recognised by its content, whatever its extension says; a row
    // that only writes (pdf) opens nothing.
    EXPECT_EQ(opens(dir.file("a.jpg")), "a:2");
    EXPECT_EQ(opens(dir.file("b.pdf")), "b:3");
    EXPECT_EQ(opens(dir.file("noext")), "b:1");
    EXPECT_EQ(opens(dir.file("c.png")), "image error: the image format could not be determined");
    EXPECT_TRUE(opens(dir.file("missing.png")).starts_with("I/O error: ")) << opens(dir.file("missing.png"));
    // The Photoshop and package extensions are never tried by content.
    for (const char* name : {"a.psd", "a.PSB", "a.orvane"})
        EXPECT_EQ(opens(dir.file(name)), "invalid file format: unsupported file extension: " + dir.file(name).string());
}

TEST_F(FormatTableTest, WritingTakesTheFirstRowThatListsTheExtensionAndWrites) {
    auto name_of = [](const char* path) {
        auto f = format_for_writing(path);
        return f ? f->name : std::string("none");
    };
    EXPECT_EQ(name_of("x/out.PDF"), "pdf");
    EXPECT_EQ(name_of("out.png"), "a");
    EXPECT_EQ(name_of("out.dng"), "none");  // the raw row reads only
    EXPECT_EQ(name_of("out.tga"), "none");
    EXPECT_EQ(name_of("png"), "none");
}

TEST_F(FormatTableTest, ARowOfTheSameNameIsReplacedWhereItStands) {
    add_file_format(row("pdf", {"pdf", "ai"}, std::nullopt, false, true));
    std::vector<std::string> names;
    for (const auto& f : file_formats()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"raw", "pdf", "a", "b"}));
    EXPECT_EQ(format_for_writing("x.ai")->name, "pdf");
}

}  // namespace
}  // namespace orvane
