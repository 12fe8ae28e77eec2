// libFuzzer entry for the library files read at start-up: the first byte picks the
// gradient, pattern or brush library; the bytes up to the next NUL are its manifest and
// the rest its first image (pattern-0.png, tip-0.png). They are written into a folder of
// this process and loaded as start-up loads them: every input ends in a count or an error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "io/brush_library_file.h"
#include "io/core_file_services.h"
#include "io/gradient_library_file.h"
#include "io/pattern_library_file.h"

namespace {

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "orvane-library-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        return std::filesystem::path(name);
    }();
    return dir;
}

void put(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 3;
    const uint8_t* body = data + 1;
    const size_t body_size = size - 1;
    size_t split = 0;
    while (split < body_size && body[split] != 0) ++split;
    const uint8_t* image = split < body_size ? body + split + 1 : body + body_size;
    const size_t image_size = size_t(body + body_size - image);
    const std::filesystem::path& dir = scratch();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) std::filesystem::remove(entry.path(), ignored);
    switch (kind) {
    case 0:
        put(dir / kGradientLibraryFileName, body, split);
        (void)load_gradient_library(dir);
        break;
    case 1:
        put(dir / kPatternManifestName, body, split);
        put(dir / "pattern-0.png", image, image_size);
        (void)load_pattern_library(dir);
        break;
    default:
        put(dir / kBrushManifestName, body, split);
        put(dir / "tip-0.png", image, image_size);
        (void)load_brush_library(dir);
        break;
    }
    return 0;
}
