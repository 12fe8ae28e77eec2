// The file types the dialogs offer: the openable extensions, the filter sets of Open and
// Save As, which files a filter takes and the name a save gets for another type.
#include "app/file_type_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/raw/camera_raw.h"

namespace orvane {
namespace {

std::vector<std::string> labels(const std::vector<FileTypeFilter>& filters) {
    std::vector<std::string> out;
    for (const FileTypeFilter& f : filters) out.push_back(f.label);
    return out;
}

TEST(FileTypeFilters, OpenOffersAllFormatsThenEachFamilyAndRawOnlyWithTheLibrary) {
    const std::vector<std::string> openable = openable_file_extensions();
    const std::vector<std::string> flat{"orvane", "psd", "psb", "png", "jpg", "jpeg",
                                        "tif",    "tiff", "webp", "bmp", "gif", "tga"};
    // 12 flat extensions, and with the library 32 raw ones after them, 44 in all. A wrong size
    // ends the test here, before begin() + 12 or openable[12] could reach past the end.
    ASSERT_EQ(openable.size(), flat.size() + (libraw_available() ? 32u : 0u));
    EXPECT_EQ(std::vector<std::string>(openable.begin(), openable.begin() + 12), flat);
    if (libraw_available()) {
        EXPECT_EQ(openable[12], "3fr");
        EXPECT_EQ(openable.back(), "x3f");
    }
    const std::vector<FileTypeFilter> open = open_document_filters();
    // BMP, GIF and TGA can be opened but have no entry of their own; they are reached through All
    // Formats, whose extensions are the whole openable list.
    std::vector<std::string> expected{"All Formats", "Orvane", "Photoshop", "PNG", "JPEG", "TIFF", "WebP"};
    if (libraw_available()) expected.push_back("Camera Raw");
    EXPECT_EQ(labels(open), expected);
    EXPECT_EQ(open[0].extensions, openable);
    EXPECT_EQ(open[2].extensions, (std::vector<std::string>{"psd", "psb"}));
    EXPECT_EQ(open[4].extensions, (std::vector<std::string>{"jpg", "jpeg"}));
}

TEST(FileTypeFilters, SavesOfferTheirFormatsInOrder) {
    EXPECT_EQ(labels(save_document_filters()),
              (std::vector<std::string>{"Orvane", "Photoshop", "PNG", "JPEG", "TIFF", "WebP"}));
    const std::vector<FileTypeFilter> smart = smart_object_save_filters();
    EXPECT_EQ(labels(smart), (std::vector<std::string>{"Photoshop", "Orvane", "PNG", "JPEG", "TIFF"}));
    // psb stands first here, while Open lists psd first. The order matters because
    // name_for_file_type takes the first extension of a filter.
    EXPECT_EQ(smart[0].extensions, (std::vector<std::string>{"psb", "psd"}));
    // Filters built from bare extensions are labelled with the extension in capitals, so jpg gives
    // JPG with that single extension, not the JPEG family of jpg and jpeg.
    const std::vector<FileTypeFilter> copies = format_filters({"png", "jpg", "tif", "webp", "bmp"});
    EXPECT_EQ(labels(copies), (std::vector<std::string>{"PNG", "JPG", "TIF", "WEBP", "BMP"}));
    EXPECT_EQ(copies[1].extensions, (std::vector<std::string>{"jpg"}));
}

TEST(FileTypeFilters, AFilterTakesFilesOfItsExtensionsWhateverTheirCase) {
    const FileTypeFilter jpeg{"JPEG", {"jpg", "jpeg"}};
    const FileTypeFilter any{"Anything", {}};
    const struct {
        const FileTypeFilter& filter;
        const char* name;
        bool taken;
    } cases[] = {
        {jpeg, "photo.jpg", true},      {jpeg, "PHOTO.JPEG", true},   {jpeg, "photo.Jpg", true},
        {jpeg, "photo.jpg.txt", false}, {jpeg, "photo.png", false},   {jpeg, "jpg", false},
        {jpeg, ".jpg", false},          {jpeg, "photo.", false},      {jpeg, "photo.jpgx", false},
        {any, "notes", true},           {any, "a.b", true},
    };
    // Only the part after the last dot counts, so photo.jpg.txt is refused. A name without a dot,
    // or with its one dot in front as in .jpg, has no extension to match; a filter with an empty
    // list takes such names too.
    for (const auto& c : cases) EXPECT_EQ(file_type_takes(c.filter, c.name), c.taken) << c.name;
}

TEST(FileTypeFilters, ASaveNameTakesTheChosenTypesFirstExtension) {
    const FileTypeFilter png{"PNG", {"png"}};
    const FileTypeFilter photoshop{"Photoshop", {"psb", "psd"}};
    const struct {
        const char* name;
        const FileTypeFilter& filter;
        const char* out;
    } cases[] = {
        {"Background.psb", png, "Background.png"}, {"Untitled", photoshop, "Untitled.psb"},
        {"my.file.tif", png, "my.file.png"},       {"", png, ""},
        {".hidden", png, ".hidden.png"},           {"trailing.", png, "trailing.png"},
    };
    // Only the last extension is swapped: my.file.tif becomes my.file.png. The dot in front of
    // .hidden starts no extension, so .png is added; a dot at the end is not doubled; an empty
    // name stays empty instead of becoming .png.
    for (const auto& c : cases) EXPECT_EQ(name_for_file_type(c.name, c.filter), c.out) << c.name;
    // With no extension to give, the filter leaves the name its own.
    EXPECT_EQ(name_for_file_type("kept.psd", FileTypeFilter{"Any", {}}), "kept.psd");
}

}  // namespace
}  // namespace orvane
