#include "io/cube_look_file.h"

#include <string_view>
#include <vector>

#include "base/file_bytes.h"
#include "base/utf8.h"
#include "image/color_lookup/cube_lut.h"
#include "image/color_lookup/look_library.h"

namespace orvane {

std::string cube_look_name(const std::filesystem::path& path) {
    const std::string component = path.filename().string();
    if (component.empty() || !is_valid_utf8(component)) return "LUT";
    const size_t dot = component.rfind('.');
    if (dot == std::string::npos || component == ".." || dot == 0) return component;
    return component.substr(0, dot);
}

namespace {

// The largest table written one entry to a line of at most 64 bytes, beside a header and
// comments of a megabyte: no .cube file the parser accepts is larger.
constexpr uint64_t kMaxCubeFileBytes = uint64_t(kMaxCubeSize) * kMaxCubeSize * kMaxCubeSize * 64 + (uint64_t(1) << 20);

}  // namespace

Result<size_t> load_cube_look_file(const std::filesystem::path& path) {
    auto bytes = read_whole_file(path, kMaxCubeFileBytes);
    ORVANE_TRY(bytes);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!is_valid_utf8(text)) return CoreError::io("the file is not UTF-8 text");
    auto lut = parse_cube_lut(text);
    ORVANE_TRY(lut);
    return register_color_look(cube_look_name(path), std::move(lut).value());
}

}  // namespace orvane
