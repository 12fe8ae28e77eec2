#include "io/raw/raw_develop_child.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "io/raw/raw_develop_wire.h"

namespace orvane {

namespace {

bool write_all(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The address space the process holds now (the instrumented builds reserve terabytes up
// front, so the budget is counted from here rather than from nothing).
uint64_t address_space_now() {
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
}

void set_limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    (void)setrlimit(resource, &limit);
}

int develop_here(const char* library, const char* path) {
    // The process goes with the thread that waits for it, whatever ends that thread.
    (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
    limit_raw_develop_process();
    const std::optional<LibRawApi> api = load_libraw_from(std::string(library), {});
    const Result<CameraRawImage> result = decode_raw_file_using(api, std::filesystem::path(path));
    return write_raw_develop_result(kRawDevelopResultFd, result) ? 0 : 1;
}

}  // namespace

void develop_raw_when_asked(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]) != kRawDevelopSwitch) return;
    // Nothing of the program's own start-up or ending runs: the result is all it gives.
    std::_Exit(argc == 4 ? develop_here(argv[2], argv[3]) : 2);
}

std::vector<std::string> raw_developer_of_this_program() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return {exe.string(), kRawDevelopSwitch};
}

uint64_t raw_develop_memory_budget() {
    constexpr uint64_t kGiB = uint64_t(1) << 30;
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    const uint64_t machine = pages > 0 && page > 0 ? uint64_t(pages) * uint64_t(page) : kGiB;
    return std::clamp(machine, kGiB, 8 * kGiB);
}

void limit_raw_develop_process() {
    set_limit(RLIMIT_CORE, 0, 0);
    // Past the soft limit the kernel sends SIGXCPU, past the hard one SIGKILL.
    set_limit(RLIMIT_CPU, kRawDevelopCpuSeconds, kRawDevelopCpuSeconds + 5);
    const rlim_t space = rlim_t(address_space_now() + raw_develop_memory_budget());
    set_limit(RLIMIT_AS, space, space);
}

bool write_raw_develop_result(int fd, const Result<CameraRawImage>& result) {
    RawDevelopHeader header{};
    std::memcpy(header.magic, kRawDevelopMagic, sizeof header.magic);
    if (result) {
        header.answer = RawDevelopAnswer::Picture;
        header.first = result->width;
        header.second = result->height;
        return write_all(fd, &header, sizeof header) &&
               write_all(fd, result->samples.data(), result->samples.size() * sizeof(uint16_t));
    }
    const std::string& text = result.error().text();
    header.answer = RawDevelopAnswer::Error;
    header.error_kind = uint8_t(result.error().kind());
    header.first = uint32_t(std::min<size_t>(text.size(), kRawDevelopMaxErrorText));
    return write_all(fd, &header, sizeof header) && write_all(fd, text.data(), header.first);
}

}  // namespace orvane
