// libFuzzer entry for unpacking an update package: any bytes, unpacked into a private
// folder of this process with small limits. What is written must stay inside the folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "update/zip_unpack.h"

namespace {

namespace fs = std::filesystem;

// The process's own folder, removed when the process ends.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "orvane-update-zip-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& scratch() {
    static const Scratch made;
    return made.dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const fs::path inside = scratch() / "inside";
    std::error_code ec;
    fs::remove_all(inside, ec);
    fs::create_directory(inside, ec);
    if (ec) std::abort();
    const UnpackLimits limits{64, uint64_t(1) << 20};
    (void)unpack_zip_into(std::span<const uint8_t>(data, size), inside, limits);
    // Nothing beside the folder: a name that left it would have landed here.
    for (const auto& entry : fs::directory_iterator(scratch(), ec))
        if (entry.path() != inside) std::abort();
    fs::remove_all(inside, ec);
    return 0;
}
