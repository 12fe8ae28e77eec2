// Replays a fuzz target's corpus without libFuzzer: every file of the folders (or the files)
// named on the command line, in name order, then the empty input, each passed once to
// LLVMFuzzerTestOneInput in a buffer of exactly its size so that the sanitizers see a read
// one byte past the end. A target's LLVMFuzzerInitialize, when it has one, runs first, with
// the command line, as libFuzzer runs it. A sanitizer build made by gcc, which has no libFuzzer, links the
// targets with this, so one instrumented core serves both its tests and the replays.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The regular files under `root` (itself when it is one), sorted so every run replays in one order.
std::vector<fs::path> inputs_under(const fs::path& root) {
    std::vector<fs::path> files;
    if (fs::is_regular_file(root)) {
        files.push_back(root);
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool read_whole(const fs::path& file, std::vector<char>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One input in a heap block of its own exact size (a zero-size block for the empty input).
void run_one(const std::vector<char>& bytes) {
    auto* block = static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (!block && !bytes.empty()) std::abort();
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(block, bytes.size());
    std::free(block);
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    size_t replayed = 0;
    std::vector<char> bytes;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (!fs::exists(argv[i], error)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
        for (const auto& file : inputs_under(argv[i])) {
            if (!read_whole(file, bytes)) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                return 2;
            }
            run_one(bytes);
            ++replayed;
        }
    }
    run_one({});
    std::printf("replayed %zu inputs and the empty one\n", replayed);
    return 0;
}
