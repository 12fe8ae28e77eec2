// libFuzzer entry for camera raw development, the way the editor opens a raw file: the
// bytes are written to a file, which the core's opener develops through the system's
// LibRaw in a developing process (this program started again with the develop switch).
// A fault inside LibRaw ends that process and refuses the file; this one must never see
// it. Without LibRaw every input ends at once. An opened document must be the size of
// its picture.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "io/flat/raster_open.h"
#include "io/raw/camera_raw.h"
#include "io/raw/raw_develop_child.h"
#include "model/core_services.h"

namespace {

std::filesystem::path& input_folder() {
    static std::filesystem::path folder;
    return folder;
}

void remove_input_folder() {
    std::error_code ec;
    std::filesystem::remove_all(input_folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace orvane;
    develop_raw_when_asked(*argc, *argv);
    CoreServices services;
    services.raw_developer = raw_developer_of_this_program();
    if (services.raw_developer.empty()) std::abort();
    set_core_services(std::move(services));
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-fuzz-raw-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    input_folder() = pattern;
    std::atexit(remove_input_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    if (!libraw_available()) return 0;
    const std::filesystem::path file = input_folder() / "input.dng";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) std::abort();
    }
    Result<Document> doc = open_camera_raw_file(file);
    if (!doc) return 0;
    if (doc->layers.size() != 1 || doc->bit_depth != 16 || doc->width == 0 || doc->height == 0) std::abort();
    return 0;
}
