#pragma once
// The installed fonts: one process-wide registry of font families and their faces, built
// once from the font files' own naming tables (never from the system's font names).
// Loading a face for drawing is face_lookup.h's.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

struct FontFace {
    std::filesystem::path path;
    uint32_t index = 0;  // position in a collection; 0 for a single-font file
    bool bold = false;
    bool italic = false;
};

class ParsedFont;

// Family name (exact, byte-wise order) → its faces in the order they were found.
struct FontRegistry {
    std::map<std::string, std::vector<FontFace>> families;
    // (path, index) → the loaded face, or none for a file that failed to read or parse;
    // filled by load_font_face, never emptied.
    std::unique_ptr<std::mutex> cache_mutex = std::make_unique<std::mutex>();
    std::map<std::pair<std::string, uint32_t>, std::shared_ptr<const ParsedFont>> face_cache;
};

// The folders scanned for fonts: ORVANE_FONT_DIR alone when it is set (a test run's fixed
// fonts), else the folders that hold the system's and the user's font files.
std::vector<std::filesystem::path> system_font_folders();

// Scans each folder (without descending into sub-folders) for files ending in ttf, otf or
// ttc in any case; entries in name order. Unreadable folders, files and faces are skipped.
FontRegistry scan_font_folders(const std::vector<std::filesystem::path>& folders);

// The process's registry, scanned from system_font_folders() by the first caller; others
// wait for that scan.
FontRegistry& font_registry_ready();

// The (family, style) naming of the face whose offset table starts at `offset` of the
// open file: typographic names first, Windows US English before other Windows languages
// before Macintosh; none when the face has no usable family name.
std::optional<std::pair<std::string, std::string>> read_face_names(std::FILE* file, uint64_t offset);

// Exactly `length` bytes at `offset`, none when the file ends first.
std::optional<std::vector<uint8_t>> read_file_range(std::FILE* file, uint64_t offset, uint64_t length);

// The style words: bold ("bold", "black", "heavy", "semibold", "demibold") and italic
// ("italic", "oblique") found in the lower-cased style name.
bool style_is_bold(const std::string& style);
bool style_is_italic(const std::string& style);

std::vector<std::string> font_family_names(const FontRegistry& registry);
// Icon and symbol families, ranked after the others by the font search.
bool is_symbol_font_name(const std::string& family);

// The body of the "orvane-fonts" thread: scans and appends the family count to the run
// log through `log_line`.
void font_preload_thread_main(void (*log_line)(const std::string&));

}  // namespace orvane
