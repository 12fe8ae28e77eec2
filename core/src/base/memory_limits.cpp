/*
 * Asks the system for several memory limits, takes the least and halves it for a document's
 * budget; the other functions turn byte counts into message text. A limit that is unset or cannot
 * be read becomes the largest 64-bit number, so it drops out of the minimum.
 */
#include "base/memory_limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

namespace orvane {

namespace {

constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

uint64_t physical_memory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return kUnknown;
    return uint64_t(pages) * uint64_t(page);
}

// cgroup v2 writes "max" when there is no limit.
uint64_t control_group_limit() {
    std::ifstream in("/sys/fs/cgroup/memory.max");
    std::string text;
    if (!(in >> text) || text.empty() || text == "max") return kUnknown;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return kUnknown;
        // Leaves room for the largest digit, so v * 10 + 9 cannot overflow; a number too long for
        // 64 bits counts as no limit.
        if (v > (kUnknown - 9) / 10) return kUnknown;
        v = v * 10 + uint64_t(c - '0');
    }
    // A limit of zero is ignored, as it would make the budget zero too.
    return v == 0 ? kUnknown : v;
}

uint64_t resource_limit(int resource) {
    struct rlimit r {};
    // The soft limit is read, the one the system enforces.
    if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return kUnknown;
    return uint64_t(r.rlim_cur);
}

}  // namespace

uint64_t usable_memory_bytes() {
    uint64_t least = std::min({physical_memory(), control_group_limit(), resource_limit(RLIMIT_AS),
                               resource_limit(RLIMIT_DATA)});
    // Nothing known: assume a modest machine rather than an unbounded one.
    return least == kUnknown ? uint64_t(4) << 30 : least;
}

// When no limit is known, the assumed 4 GiB give a budget of 2 GiB.
uint64_t document_memory_budget() { return usable_memory_bytes() / 2; }

CoreError not_enough_memory_error() { return CoreError::message("not enough memory to read or write the file"); }

std::string memory_size_text(uint64_t bytes) {
    char text[32];
    // For example, 1610612736 bytes are 1536 MiB, which reaches 1024 and prints as "1.5 GiB".
    const double mib = double(bytes) / double(1 << 20);
    if (mib >= 1024.0) std::snprintf(text, sizeof text, "%.1f GiB", mib / 1024.0);
    else std::snprintf(text, sizeof text, "%.1f MiB", mib);
    return text;
}

namespace {

std::string memory_refusal(const char* what, uint64_t need, uint64_t limit) {
    return std::string("not enough memory ") + what + ": its contents need " + memory_size_text(need) +
           ", and at most " + memory_size_text(limit) + " may be used for them";
}

}  // namespace

std::string document_memory_refusal(uint64_t need, uint64_t limit) {
    return memory_refusal("to open this document", need, limit);
}

std::string edit_memory_refusal(uint64_t need, uint64_t limit) { return memory_refusal("for this edit", need, limit); }

std::string byte_size_text(uint64_t bytes) {
    if (bytes >= (uint64_t(1) << 20)) return memory_size_text(bytes);
    char text[32];
    // 1023 stays "1023 bytes", while 27034 / 1024 prints as "26.4 KiB".
    if (bytes >= 1024) std::snprintf(text, sizeof text, "%.1f KiB", double(bytes) / 1024.0);
    else std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    return text;
}

}  // namespace orvane
