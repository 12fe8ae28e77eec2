/*
 * Turns folders of font files into a map from family name to faces. The folders come from an
 * environment variable or from fontconfig; the font files in each are sorted, opened one by one,
 * and the naming table of each face is decoded to find its family and style. A face that can't be
 * read is skipped without losing the other faces of its collection. The process-wide registry runs
 * this chain once, on first use, and the preload thread triggers it by asking for the family
 * count.
 */
#include "typeset/font_registry.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "base/text/unicode_lower.h"
#include "base/utf8.h"

namespace orvane {

namespace {

// Bounds the allocation made for a table length that comes straight from the file; 4u << 20 is
// 4194304 bytes.
constexpr uint64_t kLargestNameTable = 4u << 20;
constexpr uint32_t kMostCollectionFaces = 64;

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Only the text after the last dot counts: "Sans.Bold.OTF" passes, "a.ttf.bak" does not, and
// neither does a file named just ".ttf", whose dot is at 0.
bool is_font_file_name(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..") return false;
    std::string ext = name.substr(dot + 1);
    if (!is_valid_utf8(ext)) return false;
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// UTF-16 big-endian: an odd last byte dropped, unpaired surrogates as U+FFFD.
std::string decode_utf16be(const uint8_t* p, size_t n) {
    std::string out;
    const size_t units = n / 2;
    for (size_t i = 0; i < units; ++i) {
        char32_t u = be16(p + 2 * i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t lo = be16(p + 2 * (i + 1));
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // Each surrogate carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = 0x1F600, and the extra ++i steps over the low half.
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacementCharacter : u);
    }
    return out;
}

// Latin-1 byte values are the code points themselves, so no mapping table is needed; bytes from
// 0x80 up become two UTF-8 bytes.
std::string decode_latin1(const uint8_t* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) append_utf8(out, char32_t(p[i]));
    return out;
}

void add_file_faces(FontRegistry& registry, const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::vector<std::pair<uint32_t, std::pair<std::string, std::string>>> faces;
    // Twelve bytes reach the face count of a collection header (at 8). A shorter file yields no
    // faces.
    if (const auto head = read_file_range(file, 0, 12)) {
        if (std::equal(head->begin(), head->begin() + 4, "ttcf")) {
            // The count is clamped before it sizes the read of the offset array, so that read is
            // at most 64 * 4 = 256 bytes. The stored index stays the position in the collection
            // even when earlier faces were skipped.
            const uint32_t count = std::min(be32(head->data() + 8), kMostCollectionFaces);
            if (const auto offsets = read_file_range(file, 12, uint64_t(count) * 4))
                for (uint32_t i = 0; i < count; ++i)
                    if (auto names = read_face_names(file, be32(offsets->data() + 4 * i)))
                        faces.push_back({i, std::move(*names)});
        } else if (auto names = read_face_names(file, 0)) {
            faces.push_back({0, std::move(*names)});
        }
    }
    std::fclose(file);
    // A family entry is created by its first face, so no family in the map has an empty face list.
    for (auto& [index, names] : faces)
        registry.families[names.first].push_back(
            FontFace{path, index, style_is_bold(names.second), style_is_italic(names.second)});
}

bool contains_any(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> read_file_range(std::FILE* file, uint64_t offset, uint64_t length) {
    if (length == 0) return std::vector<uint8_t>{};
    // An offset above INT64_MAX would turn negative in the signed off_t.
    if (offset > uint64_t(INT64_MAX) || fseeko(file, off_t(offset), SEEK_SET) != 0) return std::nullopt;
    std::vector<uint8_t> bytes(length);
    // Seeking past the end of a file succeeds, so the short read is what reveals a truncated file.
    // The buffer is allocated in full beforehand, which is why callers bound the length first.
    if (std::fread(bytes.data(), 1, length, file) != length) return std::nullopt;
    return bytes;
}

std::optional<std::pair<std::string, std::string>> read_face_names(std::FILE* file, uint64_t offset) {
    const auto head = read_file_range(file, offset, 12);
    if (!head) return std::nullopt;
    const uint16_t tables = be16(head->data() + 4);
    if (tables == 0) return std::nullopt;
    const auto records = read_file_range(file, offset + 12, uint64_t(tables) * 16);
    if (!records) return std::nullopt;
    std::optional<std::pair<uint32_t, uint32_t>> name_table;
    for (uint16_t t = 0; t < tables; ++t) {
        const uint8_t* r = records->data() + 16 * size_t(t);
        // A table record is tag, checksum, offset, length, four bytes each. If "name" is listed
        // twice, the later record replaces the earlier.
        if (std::equal(r, r + 4, "name")) name_table = {be32(r + 8), be32(r + 12)};
    }
    if (!name_table || name_table->second == 0 || name_table->second > kLargestNameTable) return std::nullopt;
    // Table offsets count from the start of the file, also inside a collection, so `offset` is not
    // added here.
    const auto table = read_file_range(file, name_table->first, name_table->second);
    if (!table || table->size() < 6) return std::nullopt;
    const uint8_t* t = table->data();
    const size_t size = table->size();
    const uint16_t count = be16(t + 2);
    const size_t storage = be16(t + 4);

    // name id 1, 2, 16, 17 → (rank, text); the lowest rank wins, the first read among equals.
    std::map<uint16_t, std::pair<int, std::string>> kept;
    for (uint16_t j = 0; j < count; ++j) {
        const size_t at = 6 + 12 * size_t(j);
        // Records are 12 bytes after a 6-byte header. The first 8 bytes are enough to read the
        // name id; the last 4 are checked only for ids that are wanted. A record cut short rejects
        // the face, while a string lying outside the table only loses that record.
        if (at + 8 > size) return std::nullopt;
        const uint16_t platform = be16(t + at), language = be16(t + at + 4), name_id = be16(t + at + 6);
        if (name_id != 1 && name_id != 2 && name_id != 16 && name_id != 17) continue;
        if (at + 12 > size) return std::nullopt;
        const size_t length = be16(t + at + 8), start = storage + be16(t + at + 10);
        if (start + length > size) continue;
        int rank = 0;
        std::string text;
        if (platform == 3) {
            rank = language == 0x0409 ? 0 : 1;
            text = decode_utf16be(t + start, length);
        } else if (platform == 1) {
            rank = 2;
            text = decode_latin1(t + start, length);
        } else {
            continue;
        }
        auto found = kept.find(name_id);
        // The strict comparison keeps the first of equals: a Macintosh name (2) gives way to
        // another Windows language (1), then to US English (0), and a second US English record
        // changes nothing.
        if (found == kept.end() || rank < found->second.first) kept[name_id] = {rank, std::move(text)};
    }
    // With id 1 "Foo Light", id 16 "Foo" and id 17 "Light", the family is "Foo" and the style
    // "Light". Family and style fall back separately, and the presence of a record decides, not
    // its text.
    const auto pick = [&](uint16_t first, uint16_t second) -> std::optional<std::string> {
        if (auto f = kept.find(first); f != kept.end()) return std::string(trim_white_space(f->second.second));
        if (auto s = kept.find(second); s != kept.end()) return std::string(trim_white_space(s->second.second));
        return std::nullopt;
    };
    const std::optional<std::string> family = pick(16, 1);
    if (!family || family->empty()) return std::nullopt;
    return std::pair{*family, pick(17, 2).value_or("Regular")};
}

bool style_is_bold(const std::string& style) {
    return contains_any(unicode_lowercase(style), {"bold", "black", "heavy", "semibold", "demibold"});
}
bool style_is_italic(const std::string& style) {
    return contains_any(unicode_lowercase(style), {"italic", "oblique"});
}

std::vector<std::filesystem::path> system_font_folders() {
    // A variable set to the empty string counts as unset.
    if (const char* fixed = std::getenv("ORVANE_FONT_DIR"); fixed && *fixed) return {fixed};
    // The system keeps its fonts in many nested folders; fontconfig knows which hold them.
    std::set<std::filesystem::path> folders;
    if (FcInit()) {
        // An empty pattern matches every font, and the object set asks for the file path alone.
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                // The string belongs to the pattern, so the path has to be built before the font
                // set is destroyed. The set reduces the many files of one folder to a single entry
                // and keeps the folders sorted.
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                    folders.insert(std::filesystem::path(reinterpret_cast<const char*>(file)).parent_path());
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    return {folders.begin(), folders.end()};
}

FontRegistry scan_font_folders(const std::vector<std::filesystem::path>& folders) {
    FontRegistry registry;
    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // An error while opening or advancing ends this folder only; files already collected from
        // it are still used.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (is_font_file_name(it->path())) files.push_back(it->path());
        // Name order keeps the faces' order the same on every machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) add_file_faces(registry, file);
    }
    return registry;
}

FontRegistry& font_registry_ready() {
    // C++ runs the initializer of a local static once even when threads race for it. The
    // environment variable is therefore read at the first call, and fonts installed later don't
    // show up.
    static FontRegistry registry = scan_font_folders(system_font_folders());
    return registry;
}

std::vector<std::string> font_family_names(const FontRegistry& registry) {
    std::vector<std::string> names;
    names.reserve(registry.families.size());
    for (const auto& [name, faces] : registry.families) names.push_back(name);
    return names;
}

bool is_symbol_font_name(const std::string& family) {
    return contains_any(unicode_lowercase(family),
                        {"icons", "mdl2", "assets", "symbol", "emoji", "webdings", "wingdings", "marlett", "holomdl"});
}

void font_preload_thread_main(void (*log_line)(const std::string&)) {
    // Asking for the registry performs the scan, so the work is done even when `log_line` is null.
    const size_t count = font_registry_ready().families.size();
    if (log_line) log_line("fonts: " + std::to_string(count) + " families");
}

}  // namespace orvane
