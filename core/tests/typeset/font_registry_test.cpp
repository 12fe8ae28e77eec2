// The font scan reads the families and styles from the files' own naming tables: the
// DejaVu fonts from their fixed folder, and small made-up files for the naming rules.
#include "typeset/font_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/temp_folder.h"
#include "typeset/face_lookup.h"

namespace orvane {
namespace {

// Builds tiny font files in memory, each face holding just a naming table, and checks the
// families, styles and face order read back from them. put16 and put32 lay down the bytes,
// font_with_names assembles a face, and the tests write it to a temporary folder for
// read_face_names or scan_font_folders. The face lookup tests fill a FontRegistry by hand instead,
// so that scoring and caching are checked apart from the scan. One scan test needs the DejaVu
// fonts installed in this folder.
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// High byte first, as font files store their numbers: 0x0409 becomes 04 09.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v >> 16));
    put16(b, uint16_t(v));
}

struct NameRecord {
    uint16_t platform, language, name_id;
    std::string text;  // ASCII; written as UTF-16BE on platform 3, bytes on platform 1
};

// One face: an offset table with a single "name" table holding the records.
std::vector<uint8_t> font_with_names(const std::vector<NameRecord>& records) {
    // Kept apart from the table because each record gives its text as an offset from the start of
    // the string storage, which follows the last record.
    std::vector<uint8_t> storage;
    std::vector<uint8_t> table;
    put16(table, 0);
    put16(table, uint16_t(records.size()));
    // The storage begins after the 6-byte header and 12 bytes for each record, so at 30 for two
    // records.
    put16(table, uint16_t(6 + 12 * records.size()));
    for (const NameRecord& r : records) {
        std::vector<uint8_t> s;
        for (char c : r.text) {
            // A zero high byte before each character makes UTF-16BE, which holds for ASCII text
            // only.
            if (r.platform == 3) s.push_back(0);
            s.push_back(uint8_t(c));
        }
        put16(table, r.platform);
        put16(table, 1);
        put16(table, r.language);
        put16(table, r.name_id);
        // The length counts bytes, not characters: "Bold" is 8 on platform 3 and 4 on platform 1.
        put16(table, uint16_t(s.size()));
        // Must be taken before the text is appended, while the storage size is still the place
        // where this text will begin.
        put16(table, uint16_t(storage.size()));
        storage.insert(storage.end(), s.begin(), s.end());
    }
    table.insert(table.end(), storage.begin(), storage.end());
    std::vector<uint8_t> font;
    put32(font, 0x00010000);
    put16(font, 1);
    put16(font, 16);
    put16(font, 0);
    put16(font, 0);
    font.insert(font.end(), {'n', 'a', 'm', 'e'});
    put32(font, 0);
    // The table starts at 28, after the 12-byte header and its one 16-byte table record. The
    // collection test overwrites this field, so a change of layout here must be followed there.
    put32(font, 12 + 16);
    put32(font, uint32_t(table.size()));
    font.insert(font.end(), table.begin(), table.end());
    return font;
}

std::optional<std::pair<std::string, std::string>> names_of(const std::vector<uint8_t>& bytes) {
    test::TempDir dir("typeset-names");
    const auto path = dir.file("face.ttf");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before fopen reads them.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    auto names = read_face_names(f, 0);
    std::fclose(f);
    return names;
}

TEST(FontNames, TheNamingRulesPickFamilyAndStyle) {
    struct Case {
        const char* what;
        std::vector<NameRecord> records;
        std::optional<std::pair<std::string, std::string>> want;
    };
    // The order of the records matters: in the first case the Macintosh and German names come
    // before the US English one, so taking the first family found would fail. Name ids 1 and 2 are
    // family and style, 16 and 17 their typographic forms. A missing style reads as "Regular",
    // while a blank id 16 rejects the face rather than falling back to id 1.
    const std::vector<Case> cases = {
        {"Windows US English beats other languages and Macintosh",
         {{1, 0, 1, "Mac Family"}, {3, 0x0407, 1, "German"}, {3, 0x0409, 1, "Family"}, {3, 0x0409, 2, "Bold"}},
         std::pair<std::string, std::string>{"Family", "Bold"}},
        {"only Macintosh names are read as Latin-1", {{1, 0, 1, "Mac Only"}}, std::pair<std::string, std::string>{"Mac Only", "Regular"}},
        {"the typographic family wins and is trimmed",
         {{3, 0x0409, 1, "Family Light"}, {3, 0x0409, 16, "  Family "}, {3, 0x0409, 17, "Light"}},
         std::pair<std::string, std::string>{"Family", "Light"}},
        {"a blank typographic family skips the face", {{3, 0x0409, 1, "Usable"}, {3, 0x0409, 16, "   "}}, std::nullopt},
        {"no family at all", {{3, 0x0409, 2, "Bold"}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(names_of(font_with_names(c.records)), c.want) << c.what;
}

TEST(FontNames, StyleWordsSetBoldAndItalic) {
    struct Case {
        const char* style;
        bool bold, italic;
    };
    // Heavy, Black and SemiBold count as bold but Medium does not, Oblique counts as italic, and
    // letter case is ignored.
    for (const Case& c : {Case{"Bold Oblique", true, true}, Case{"SemiBold Italic", true, true}, Case{"Heavy", true, false},
                          Case{"Oblique", false, true}, Case{"Medium", false, false}, Case{"Light", false, false},
                          Case{"BLACK", true, false}}) {
        EXPECT_EQ(style_is_bold(c.style), c.bold) << c.style;
        EXPECT_EQ(style_is_italic(c.style), c.italic) << c.style;
    }
}

TEST(FontRegistryScan, OnlyFontExtensionsDirectlyInTheFolderAreRead) {
    test::TempDir dir("typeset-scan");
    const auto face = font_with_names({{3, 0x0409, 1, "Made Up"}});
    const auto write = [&](const std::filesystem::path& p) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(face.data()), std::streamsize(face.size()));
    };
    write(dir.file("upper.TTF"));
    write(dir.file("a.otf"));
    // A name that is only ".ttf" has no extension by the rules of std::filesystem, so it is not
    // taken for a font.
    write(dir.file(".ttf"));
    write(dir.file("b.woff"));
    write(dir.file("c.fon"));
    std::filesystem::create_directory(dir.file("sub"));
    write(dir.file("sub") / "deep.ttf");
    // Has a font's extension but just four bytes, fewer than a font header, so the scan has to
    // pass over it.
    std::ofstream(dir.file("short.ttf")) << "tiny";
    // The missing folder must be skipped without losing the faces found in the other one.
    const FontRegistry r = scan_font_folders({dir.path(), dir.path() / "missing"});
    ASSERT_EQ(r.families.size(), 1u);
    const auto& faces = r.families.at("Made Up");
    ASSERT_EQ(faces.size(), 2u);
    // Folder iteration has no fixed order, so the scan itself has to put the faces in order.
    EXPECT_EQ(faces[0].path.filename(), "a.otf");
    EXPECT_EQ(faces[1].path.filename(), "upper.TTF");
}

TEST(FontRegistryScan, ACollectionGivesEachNamedFaceAtItsIndex) {
    test::TempDir dir("typeset-ttc");
    const auto face = font_with_names({{3, 0x0409, 1, "Collected"}, {3, 0x0409, 2, "Italic"}});
    // Face 0 points at garbage, face 1 at a real face; offsets inside a collection are
    // counted from the start of the file, so the face's own table offsets are moved.
    std::vector<uint8_t> ttc{'t', 't', 'c', 'f'};
    put32(ttc, 0x00010000);
    put32(ttc, 2);
    // 12 bytes of collection header, two 4-byte face offsets and the 16 zero bytes of face 0 put
    // the real face at 36.
    const uint32_t face_at = 12 + 8 + 16;
    put32(ttc, 12 + 8);  // 16 zero bytes: a face with no tables
    put32(ttc, face_at);
    ttc.resize(face_at, 0);
    std::vector<uint8_t> moved = face;
    const uint32_t table_at = face_at + 12 + 16;
    // Bytes 20 to 23 hold the offset in the table record, after the 12-byte header, the tag and
    // the checksum. The value goes from 28 to 64; left at 28 it would point into the zeroed face
    // 0.
    moved[12 + 8] = uint8_t(table_at >> 24);
    moved[12 + 9] = uint8_t(table_at >> 16);
    moved[12 + 10] = uint8_t(table_at >> 8);
    moved[12 + 11] = uint8_t(table_at);
    ttc.insert(ttc.end(), moved.begin(), moved.end());
    std::ofstream(dir.file("two.ttf"), std::ios::binary).write(reinterpret_cast<const char*>(ttc.data()), std::streamsize(ttc.size()));
    const FontRegistry r = scan_font_folders({dir.path()});
    ASSERT_EQ(r.families.count("Collected"), 1u);
    const auto& faces = r.families.at("Collected");
    ASSERT_EQ(faces.size(), 1u);
    // The index is the face's place in the collection, so it stays 1 although face 0 was dropped.
    EXPECT_EQ(faces[0].index, 1u);
    EXPECT_TRUE(faces[0].italic);
}

TEST(FontRegistryScan, TheDejaVuFolderGivesItsFamiliesAndStyles) {
    FontRegistry r = scan_font_folders({kDejaVu});
    ASSERT_EQ(r.families.count("DejaVu Sans"), 1u) << "fonts-dejavu-core is missing";
    EXPECT_EQ(fallback_font_family(r), "DejaVu Sans");
    // Regular: of the two upright regular faces (Book and ExtraLight) the shorter path wins.
    const auto regular = find_font_face(r, "DejaVu Sans", false, false);
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->path.filename(), "DejaVuSans.ttf");
    const auto bold_italic = find_font_face(r, "DejaVu Sans", true, true);
    ASSERT_TRUE(bold_italic);
    EXPECT_EQ(bold_italic->path.filename(), "DejaVuSans-BoldOblique.ttf");
    EXPECT_FALSE(bold_italic->faux_bold || bold_italic->faux_italic);
    // An unknown family falls back; the mono family has no faux flags for bold.
    const auto unknown = find_font_face(r, "No Such Family", true, false);
    // The fallback changes the family but still honours the bold request.
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->path.filename(), "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(font_covers_text(r, "DejaVu Sans", "Hello"));
    // Empty text is covered as long as a face is found; with an empty registry the same question
    // is answered with false.
    EXPECT_TRUE(font_covers_text(r, "DejaVu Sans", ""));
    EXPECT_FALSE(font_covers_text(r, "DejaVu Sans", "a\xEE\x80\x80"));  // a private-use character
}

TEST(FaceLookup, ScoresPreferBoldMatchesThenItalicThenShorterPaths) {
    FontRegistry r;
    r.families["F"] = {{"/f/regular-long.ttf", 0, false, false}, {"/f/bold.ttf", 0, true, false},
                       {"/f/regular.ttf", 0, false, false}};
    // No face is both bold and italic, so the bold one wins and only the slant is left to be
    // imitated.
    const auto bi = find_font_face(r, "F", true, true);
    ASSERT_TRUE(bi);
    EXPECT_EQ(bi->path, "/f/bold.ttf");
    EXPECT_FALSE(bi->faux_bold);
    EXPECT_TRUE(bi->faux_italic);
    // Both regular faces match equally well. The shorter path is listed last, so list order cannot
    // be what picks it.
    EXPECT_EQ(find_font_face(r, "F", false, false)->path, "/f/regular.ttf");
    r.families["B"] = {{"/b/bold.ttf", 0, true, false}};
    // A bold face may serve a regular request, and it carries no faux flag because nothing is
    // added to it.
    const auto only_bold = find_font_face(r, "B", false, false);
    EXPECT_TRUE(only_bold->bold);
    EXPECT_FALSE(only_bold->faux_bold);
}

TEST(FaceLookup, AnEmptyRegistryFindsNothingAndAFailedLoadIsRemembered) {
    FontRegistry empty;
    EXPECT_FALSE(find_font_face(empty, "Arial", false, false));
    TextMeta meta;
    meta.size = 12.f;
    // Without a face the ascent is taken as 0.8 of the size: 12 × 0.8 = 9.6.
    EXPECT_FLOAT_EQ(font_ascent_px(empty, meta), 9.6f);
    EXPECT_FALSE(font_covers_text(empty, "Arial", ""));

    test::TempDir dir("typeset-bad");
    std::ofstream(dir.file("bad.ttf")) << "not a font at all, but long enough";
    FontRegistry r;
    r.families["Bad"] = {{dir.file("bad.ttf"), 0, false, false}};
    const FaceMatch match = *find_font_face(r, "Bad", false, false);
    EXPECT_EQ(load_font_face(r, match), nullptr);
    std::filesystem::remove(dir.file("bad.ttf"));
    EXPECT_EQ(load_font_face(r, match), nullptr);
    // The failed load holds one cache entry, and the second call found it instead of adding
    // another.
    EXPECT_EQ(r.face_cache.size(), 1u);
}

}  // namespace
}  // namespace orvane
