/*
 * Keeps the list of set-aside files that may still be acted on, and rewrites it after a swap. An
 * entry read from the note has its shape checked first and is then compared with the file on disk;
 * it gives a full path only when both hold. Writing begins by passing the note already there
 * through that same check, so stale entries drop out while current ones are carried over. The
 * swap's own files are then added and the whole note is replaced in one atomic write.
 */
#include "update/update_state_file.h"

#include <sys/stat.h>

#include <string>

#include "base/file_bytes.h"
#include "base/json/json_tree.h"
#include "io/atomic_file.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// A relative path of plain names, '/' or '\' between them, ending in ".old".
bool plain_relative_old_path(std::string_view path) {
    // A colon is refused wherever it stands, which also rules out drive prefixes such as "C:".
    if (path.empty() || path.find(':') != std::string_view::npos) return false;
    if (path.front() == '/' || path.front() == '\\') return false;
    // The length test comes first, since size() - 4 would wrap on a shorter text.
    if (path.size() < 4 || path.substr(path.size() - 4) != ".old") return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // A doubled separator gives an empty part: "a//b.old" splits into "a", "" and "b.old" and
        // is refused at the second.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<uint64_t> decimal(std::string_view text) {
    // The largest uint64_t, 18446744073709551615, has 20 digits, so a longer text is refused
    // unread.
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before the multiplication, so v never wraps: after 1844674407370955161 a last
        // digit 5 still passes and a 6 is refused.
        if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

// Takes null as "no such key", so the result of find() can be passed straight in. A number held as
// another kind than Unsigned is refused, not converted.
std::optional<uint64_t> non_negative_integer(const JsonValue* v) {
    if (!v || v->kind() != JsonValue::Kind::Number) return std::nullopt;
    const JsonNumber& n = v->as_number();
    if (n.kind != JsonNumber::Kind::Unsigned) return std::nullopt;
    return n.u;
}

std::string slash_path(const fs::path& relative) {
    std::string out;
    for (const fs::path& part : relative) {
        if (!out.empty()) out += '/';
        out += part.string();
    }
    return out;
}

// The path of `path` below `folder`, when it lies inside it.
std::optional<fs::path> inside(const fs::path& folder, const fs::path& path) {
    // Works on the path text alone and follows no links. Below "/opt/app", "/opt/app/bin/x.old"
    // gives "bin/x.old"; "/opt/y" gives "../y" and is refused, as is the folder itself, which
    // gives ".".
    const fs::path rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    if (rel.empty() || rel == "." || *rel.begin() == "..") return std::nullopt;
    return rel;
}

}  // namespace

std::optional<FileSizeAndTime> file_size_and_mtime(const fs::path& path) {
    struct stat st {};
    // lstat describes a link itself and not its target, so a link fails the regular-file test.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // A negative second count would turn into a huge value in the unsigned sum below.
    if (st.st_mtim.tv_sec < 0) return std::nullopt;
    FileSizeAndTime out;
    out.size = uint64_t(st.st_size);
    out.mtime_ns = uint64_t(st.st_mtim.tv_sec) * 1000000000u + uint64_t(st.st_mtim.tv_nsec);
    return out;
}

std::optional<fs::path> set_aside_entry_path(const fs::path& program_folder, const JsonValue& entry) {
    if (entry.kind() != JsonValue::Kind::Object) return std::nullopt;
    const JsonValue* path = entry.find("path");
    const JsonValue* mtime = entry.find("mtime");
    if (!path || path->kind() != JsonValue::Kind::String || !plain_relative_old_path(path->as_string()))
        return std::nullopt;
    if (!mtime || mtime->kind() != JsonValue::Kind::String) return std::nullopt;
    const std::optional<uint64_t> size = non_negative_integer(entry.find("size"));
    const std::optional<uint64_t> noted_time = decimal(mtime->as_string());
    if (!size || !noted_time) return std::nullopt;
    std::string relative = path->as_string();
    // The name check took both separators, but on POSIX a '\' is an ordinary character in a file
    // name; without this turn "bin\x.old" would be looked up as one name.
    for (char& c : relative)
        if (c == '\\') c = '/';
    fs::path full = program_folder / fs::path(relative);
    const std::optional<FileSizeAndTime> now = file_size_and_mtime(full);
    // Both values must match exactly; the time is compared to the nanosecond.
    if (!now || now->size != *size || now->mtime_ns != *noted_time) return std::nullopt;
    return full;
}

std::vector<JsonValue> current_set_aside_entries(const fs::path& program_folder) {
    std::vector<JsonValue> kept;
    Result<std::vector<uint8_t>> bytes = read_whole_file(program_folder / kUpdateStateFileName);
    if (!bytes) return kept;
    const JsonValue state = json_tree_of_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    const JsonValue* old = state.kind() == JsonValue::Kind::Object ? state.find("old") : nullptr;
    if (!old || old->kind() != JsonValue::Kind::Array) return kept;
    for (const JsonValue& entry : old->as_array())
        if (set_aside_entry_path(program_folder, entry)) kept.push_back(entry);
    return kept;
}

Status write_update_state(const fs::path& program_folder, const SwapRecord& swap, const fs::path& download_folder) {
    // Read before the write below, which replaces the file these entries come from.
    JsonValue::Array entries = current_set_aside_entries(program_folder);
    for (const auto& [target, aside] : swap.set_aside) {
        const std::optional<fs::path> rel = inside(program_folder, aside);
        const std::optional<FileSizeAndTime> file = file_size_and_mtime(aside);
        // A file outside the program folder, or no longer a plain file, is left out of the note
        // without failing the update.
        if (!rel || !file) continue;
        // The time goes in as text: present-day nanosecond counts lie above 2^53, past which a
        // double no longer holds every integer. set_aside_entry_path expects this same mix of text
        // and number.
        entries.push_back(JsonValue::object({{"mtime", JsonValue::string(std::to_string(file->mtime_ns))},
                                             {"path", JsonValue::string(slash_path(*rel))},
                                             {"size", JsonValue::number(JsonNumber::from_u64(file->size))}}));
    }
    JsonValue state = JsonValue::object(
        {{"old", JsonValue::array(std::move(entries))}, {"unpacked", JsonValue::string(download_folder.string())}});
    sort_json_keys(state);
    const std::string text = json_tree_text(state, JsonStyle::Compact);
    const Status written = write_file_atomically(program_folder / kUpdateStateFileName,
                                                 std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!written) return CoreError::message(written.error().text());
    return {};
}

}  // namespace orvane
