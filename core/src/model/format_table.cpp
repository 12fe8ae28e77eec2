#include "model/format_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include "base/file_bytes.h"
#include "model/file_names.h"

namespace orvane {

namespace {

using Rows = std::vector<std::shared_ptr<const FileFormat>>;

std::mutex& rows_mutex() {
    static std::mutex m;
    return m;
}

Rows& rows_slot() {
    static Rows rows;
    return rows;
}

bool lists(const FileFormat& format, const std::string& ext) {
    return std::find(format.extensions.begin(), format.extensions.end(), ext) != format.extensions.end();
}

// The first row without a sniff that reads the extension.
std::shared_ptr<const FileFormat> reader_of_extension(const Rows& rows, const std::optional<std::string>& ext) {
    if (!ext) return nullptr;
    for (const auto& row : rows)
        if (!row->sniff && row->read && lists(*row, *ext)) return row;
    return nullptr;
}

// A path that names a folder, pipe, device or socket; a missing or unreadable path is
// left to the reader, which reports it in its own words.
Status refuse_special_file(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return io_error_from_errno(EISDIR);
    return not_a_regular_file_error();
}

}  // namespace

void add_file_format(FileFormat format) {
    auto row = std::make_shared<const FileFormat>(std::move(format));
    std::lock_guard lock(rows_mutex());
    Rows& rows = rows_slot();
    for (auto& existing : rows) {
        if (existing->name == row->name) {
            existing = std::move(row);
            return;
        }
    }
    rows.push_back(std::move(row));
}

void clear_file_formats() {
    std::lock_guard lock(rows_mutex());
    rows_slot().clear();
}

std::vector<std::shared_ptr<const FileFormat>> file_formats() {
    std::lock_guard lock(rows_mutex());
    return rows_slot();
}

DocumentReaderKind reader_kind_for_path(const std::filesystem::path& path) {
    const std::optional<std::string> ext = path_extension(path);
    if (ext && (*ext == "psd" || *ext == "psb")) return DocumentReaderKind::Psd;
    if (ext && *ext == "orvane") return DocumentReaderKind::Native;
    return DocumentReaderKind::Raster;
}

Result<FormatForOpening> format_for_opening(const std::filesystem::path& path) {
    const Rows rows = file_formats();
    const std::optional<std::string> ext = path_extension(path);
    const CoreError unsupported = CoreError::format("unsupported file extension: " + path.string());
    if (auto row = reader_of_extension(rows, ext)) {
        // Such a reader opens the file itself, perhaps through a library that would wait
        // on a named pipe: anything that exists and is not a regular file is refused here.
        ORVANE_TRY(refuse_special_file(path));
        return FormatForOpening{std::move(row), {}};
    }
    if (reader_kind_for_path(path) != DocumentReaderKind::Raster) return unsupported;

    const bool any_by_content = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r->sniff && r->read; });
    if (!any_by_content) return unsupported;
    Result<std::vector<uint8_t>> content = read_whole_file(path);
    if (!content) return std::move(content).error();
    for (const auto& row : rows)
        if (row->sniff && row->read && row->sniff(*content)) return FormatForOpening{row, std::move(*content)};
    return CoreError::image("the image format could not be determined");
}

std::shared_ptr<const FileFormat> format_for_writing(const std::filesystem::path& path) {
    const std::optional<std::string> ext = path_extension(path);
    if (!ext) return nullptr;
    for (const auto& row : file_formats())
        if (row->write && lists(*row, *ext)) return row;
    return nullptr;
}

}  // namespace orvane
