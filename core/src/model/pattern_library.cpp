/*
 * Keeps one list of patterns for the whole process and offers lookup, editing and sampling on it.
 * Edits go through one function that holds the library's lock and marks the list unusable if the
 * change throws; readers take the same lock, check that mark and return copies, so no reference
 * into the list outlives the lock. A second lock guards the cached option list of names. The
 * sampling helpers work on the pattern passed in and touch no shared state.
 */
#include "model/pattern_library.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/numeric.h"

namespace orvane {
namespace {

struct Library {
    std::mutex lock;
    std::vector<Pattern> patterns;
    // Set once and never cleared; read and written only under `lock`.
    bool unusable = false;
};

Library& library() {
    static Library lib;
    return lib;
}

// Has a lock of its own because it is used after the library's lock has been released.
struct NameCache {
    std::mutex lock;
    OptionList names;
};

NameCache& name_cache() {
    static NameCache cache;
    return cache;
}

}  // namespace

Pattern default_pattern() {
    Pattern p{"Bubbles", 32, 32, std::vector<float>(size_t(32) * 32 * 4)};
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // A pixel belongs to a ring when its centre lies within 1.2 of the circle's radius.
            // Pixel (28, 24) has its centre about 4.53 from (24, 24), which is 0.53 off radius 4,
            // so it takes the darker 0.5.
            const bool ring_a = std::abs(4.0 - std::hypot(cx - 24.0, cy - 24.0)) < 1.2;
            const bool ring_b = std::abs(6.0 - std::hypot(cx - 10.0, cy - 10.0)) < 1.2;
            const float v = ring_a || ring_b ? 0.5f : 0.85f;
            float* px = &p.pixels[(size_t(y) * 32 + x) * 4];
            px[0] = v;
            px[1] = v;
            px[2] = v + 0.05f;
            px[3] = 1.f;
        }
    return p;
}

std::optional<Pattern> find_library_pattern(const std::string& name) {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    if (lib.unusable) return std::nullopt;
    if (name.empty()) {
        if (lib.patterns.empty()) return default_pattern();
        return lib.patterns.back();
    }
    // Walking backwards makes the newest of several equal names win, whereas pattern_index_by_name
    // walks forwards and reports the oldest.
    for (auto it = lib.patterns.rbegin(); it != lib.patterns.rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

std::vector<std::string> library_pattern_names() {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    if (lib.unusable) return {};
    return collect_pattern_names(lib.patterns);
}

std::vector<std::string> collect_pattern_names(const std::vector<Pattern>& patterns) {
    std::vector<std::string> names;
    names.reserve(patterns.size());
    for (const Pattern& p : patterns) names.push_back(p.name);
    return names;
}

float pattern_index_by_name(const std::string& name) {
    // Works on a snapshot, so the index holds only until the library is next changed.
    const std::vector<std::string> names = library_pattern_names();
    if (names.empty()) return 0.f;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return float(i);
    return float(names.size() - 1);
}

ParamSpec pattern_choice_param(const std::string& key, const std::string& label) {
    std::vector<std::string> names = library_pattern_names();  // library lock released here
    // Guarantees at least one option; with none, `options->size() - 1` below would wrap around to
    // a huge maximum.
    if (names.empty()) names.push_back(default_pattern().name);
    OptionList options;
    {
        NameCache& cache = name_cache();
        std::lock_guard guard(cache.lock);
        // A changed list is replaced, not edited, so specs handed out earlier keep the options
        // they were made with.
        if (!cache.names || *cache.names != names) cache.names = make_option_list(std::move(names));
        options = cache.names;
    }
    ParamSpec spec;
    spec.key = key;
    spec.label = label;
    spec.min = 0.f;
    spec.max = float(options->size() - 1);
    spec.default_value = spec.max;
    spec.step = 1.f;
    spec.options = std::move(options);
    return spec;
}

std::optional<size_t> append_library_pattern(Pattern pattern) {
    // Stays empty when the change below is not run, which is how an unusable library reaches the
    // caller.
    std::optional<size_t> at;
    modify_pattern_library([&](std::vector<Pattern>& list) {
        list.push_back(std::move(pattern));
        at = list.size() - 1;
    });
    return at;
}

size_t remove_library_patterns(const std::string& name) {
    size_t removed = 0;
    modify_pattern_library([&](std::vector<Pattern>& list) {
        removed = std::erase_if(list, [&](const Pattern& p) { return p.name == name; });
    });
    return removed;
}

bool replace_library_patterns(std::vector<Pattern> patterns) {
    return modify_pattern_library([&](std::vector<Pattern>& list) { list = std::move(patterns); });
}

// The mutex is not recursive, so `change` must not call a function here that locks the library
// again, such as find_library_pattern.
bool modify_pattern_library(const std::function<void(std::vector<Pattern>&)>& change) {
    Library& lib = library();
    std::lock_guard guard(lib.lock);
    if (lib.unusable) return false;
    try {
        change(lib.patterns);
    } catch (...) {
        lib.unusable = true;  // the list may be half changed: nobody may read it again
        throw;
    }
    return true;
}

Rgba pattern_pixel_wrapped(const Pattern& pattern, uint32_t width, uint32_t height, int32_t x, int32_t y) {
    const uint32_t w = std::max<uint32_t>(width, 1), h = std::max<uint32_t>(height, 1);
    // Negative coordinates wrap from the far edge: x = -1 with width 32 reads column 31.
    const size_t px = size_t(floor_mod(x, w)), py = size_t(floor_mod(y, h));
    const size_t at = (py * w + px) * 4;
    // The size passed in may exceed what the pattern holds. The test adds to `at` because `size()
    // - 4` would wrap for an empty list.
    if (at + 4 > pattern.pixels.size()) return {};
    const float* p = &pattern.pixels[at];
    return {p[0], p[1], p[2], p[3]};
}

ScaledPattern scale_pattern(const Pattern& pattern, float factor, bool eight_bit) {
    ScaledPattern out{pattern, std::max(factor, 0.01f)};
    const uint32_t w = std::max<uint32_t>(pattern.width, 1), h = std::max<uint32_t>(pattern.height, 1);
    const size_t needed = size_t(w) * h * 4;
    if (out.pattern.pixels.size() < needed) out.pattern.pixels.resize(needed, 0.f);
    std::vector<float> next(needed);
    // Factor 0.2 takes two rounds (0.4, then 0.8), and 0.5 takes one. The lower limit of 0.01
    // bounds the loop at six.
    while (out.factor <= 0.5001f) {
        const std::vector<float>& src = out.pattern.pixels;
        for (uint32_t y = 0; y < h; ++y) {
            // The source position runs at double speed and wraps, so the tile keeps its size and
            // holds the halved image repeatedly: with h = 32, row 20 averages rows 8 and 9.
            const size_t y0 = (2 * size_t(y)) % h, y1 = (2 * size_t(y) + 1) % h;
            for (uint32_t x = 0; x < w; ++x) {
                const size_t x0 = (2 * size_t(x)) % w, x1 = (2 * size_t(x) + 1) % w;
                for (size_t c = 0; c < 4; ++c) {
                    float mean = (src[(y0 * w + x0) * 4 + c] + src[(y0 * w + x1) * 4 + c] +
                                  src[(y1 * w + x0) * 4 + c] + src[(y1 * w + x1) * 4 + c]) /
                                 4.f;
                    if (eight_bit) mean = std::round(mean * 255.f) / 255.f;
                    next[(size_t(y) * w + x) * 4 + c] = mean;
                }
            }
        }
        // Results are gathered in a second buffer because wrapped reads return to the top rows,
        // which writing in place would already have overwritten.
        out.pattern.pixels.swap(next);
        out.factor *= 2.f;
    }
    return out;
}

}  // namespace orvane
