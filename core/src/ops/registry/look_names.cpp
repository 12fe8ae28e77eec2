/*
 * Holds the current list of look names behind a reader-writer lock; it starts as the built-in
 * names, so a query before the first publication already has options. Publishing replaces the
 * whole list from what the caller passes, so nothing accumulates between calls.
 */
#include "ops/registry/look_names.h"

#include <mutex>
#include <shared_mutex>

namespace orvane {
namespace {

struct Published {
    std::shared_mutex lock;
    OptionList names = make_option_list(builtin_look_names());
};

Published& published() {
    static Published p;
    return p;
}

}  // namespace

const std::vector<std::string>& builtin_look_names() {
    static const std::vector<std::string> names{"Warm Film",   "Cool Teal",         "Teal & Orange", "Bleach Bypass",
                                                "Sepia Tone",  "Day for Night",     "Faded Matte",   "High Contrast B&W",
                                                "Cross Process", "Vintage"};
    return names;
}

OptionList look_names() {
    Published& p = published();
    std::shared_lock guard(p.lock);
    return p.names;
}

void publish_look_names(const std::vector<std::string>& loaded) {
    std::vector<std::string> names = builtin_look_names();
    names.insert(names.end(), loaded.begin(), loaded.end());
    // Made before the lock is taken, so readers wait only for the swap.
    OptionList list = make_option_list(std::move(names));
    Published& p = published();
    std::unique_lock guard(p.lock);
    p.names = std::move(list);
}

}  // namespace orvane
