/*
 * Plays a child process that fails in a chosen way: the entry function checks the first argument,
 * run_mode acts out the mode named by the second, and its return value becomes the exit code.
 * Answers go to kRawDevelopResultFd, some through the real result writer and some as hand-made
 * headers that don't match what follows.
 */
#include "driver/faulty_raw_developer.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "io/raw/raw_develop_child.h"
#include "io/raw/raw_develop_wire.h"

namespace orvane::driver {

namespace {

CameraRawImage one_pixel() {
    CameraRawImage image;
    image.width = image.height = 1;
    image.samples = {1, 2, 3};
    return image;
}

void write_header(RawDevelopAnswer answer, uint32_t first, uint32_t second, uint8_t kind = 0) {
    RawDevelopHeader header{};
    std::memcpy(header.magic, kRawDevelopMagic, sizeof header.magic);
    header.answer = answer;
    header.error_kind = kind;
    header.first = first;
    header.second = second;
    (void)!::write(kRawDevelopResultFd, &header, sizeof header);
}

[[noreturn]] void fault() {
    // Volatile keeps the store from being optimised away, and the trap ends the process should the
    // store not fault.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    __builtin_trap();
}

int run_mode(std::string_view mode) {
    if (mode == "crash") fault();
    if (mode == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (mode == "hog") {
        limit_raw_develop_process();
        // Reserved, never touched: the limit refuses the address space, no memory is used.
        constexpr uint64_t kChunk = uint64_t(256) << 20;
        std::vector<void*> held;
        // Asks for 1 GiB beyond the budget in 256 MiB chunks, so a working limit must refuse one;
        // exit code 7 tells that it did.
        for (uint64_t got = 0; got < raw_develop_memory_budget() + (uint64_t(1) << 30); got += kChunk) {
            void* p = std::malloc(kChunk);
            if (!p) return 7;
            held.push_back(p);
        }
        return write_raw_develop_result(kRawDevelopResultFd, one_pixel()) ? 0 : 1;
    }
    if (mode == "oversize") {
        write_header(RawDevelopAnswer::Picture, 70000, 70000);
        return 0;
    }
    if (mode == "short") {
        write_header(RawDevelopAnswer::Picture, 4, 4);
        // A 4 by 4 picture with three samples a pixel needs 48 values, and only 24 follow.
        const std::vector<uint16_t> half(24, 7);
        (void)!::write(kRawDevelopResultFd, half.data(), half.size() * 2);
        return 0;
    }
    if (mode == "trailing") {
        (void)write_raw_develop_result(kRawDevelopResultFd, one_pixel());
        (void)!::write(kRawDevelopResultFd, "x", 1);
        return 0;
    }
    if (mode == "exit") {
        (void)write_raw_develop_result(kRawDevelopResultFd, one_pixel());
        return 3;
    }
    if (mode == "error") {
        write_header(RawDevelopAnswer::Error, 2, 0, 200);
        (void)!::write(kRawDevelopResultFd, "no", 2);
        return 0;
    }
    // An unrecognised mode ends here too.
    return 0;  // "silent"
}

}  // namespace

void fault_as_raw_developer_when_asked(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[1]) != kFaultyRawDeveloperSwitch) return;
    // Ends at once, without running static destructors or exit handlers.
    std::_Exit(run_mode(argv[2]));
}

}  // namespace orvane::driver
