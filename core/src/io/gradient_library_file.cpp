/*
 * Carries the in-memory gradient library to and from one JSON file, parsing the whole text before
 * the library changes and saving from a snapshot.
 */
#include "io/gradient_library_file.h"

#include <string>
#include <system_error>
#include <vector>

#include "base/file_bytes.h"
#include "base/json/json_record.h"
#include "io/atomic_file.h"
#include "model/gradient_library.h"
#include "model/records/gradient_records.h"

namespace orvane {
namespace {

// Far beyond any real library (a gradient is a few hundred bytes of text).
constexpr uint64_t kMaxGradientLibraryBytes = uint64_t(64) << 20;

}  // namespace

Result<size_t> load_gradient_library(const std::filesystem::path& folder) {
    // The size cap keeps a huge file from being read; it then counts as unreadable and gives 0.
    auto bytes = read_whole_file(folder / kGradientLibraryFileName, kMaxGradientLibraryBytes);
    if (!bytes) return size_t(0);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto gradients = parse_json<std::vector<Gradient>>(text);
    if (!gradients) return gradients.error();
    // Taken before the move below, after which the vector's size is no longer reliable.
    const size_t count = gradients->size();
    replace_library_gradients(std::move(*gradients));
    return count;
}

Status save_gradient_library(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that already exists sets no error, so repeated saves pass.
    std::filesystem::create_directories(folder, ec);
    if (ec) return CoreError::io(ec.message());
    // Not-finite numbers are written as null; the library holds normalised gradients.
    auto text = to_json_text(gradient_library_snapshot(), JsonStyle::Pretty, JsonUnwritable::Substitute);
    if (!text) return text.error();
    // The bytes belong to `text`, which must live until the write returns.
    const auto* data = reinterpret_cast<const uint8_t*>(text->data());
    return write_file_atomically(folder / kGradientLibraryFileName, std::span<const uint8_t>(data, text->size()));
}

}  // namespace orvane
