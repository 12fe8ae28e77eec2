/*
 * Adds batches of patterns to the shared library, each batch in one locked change, so other
 * library callers never see part of it.
 */
#include "model/pattern_registration.h"

#include <algorithm>

namespace orvane {

size_t register_global_patterns(std::vector<Pattern> patterns) {
    const size_t count = patterns.size();
    const bool done = modify_pattern_library([&](std::vector<Pattern>& list) {
        for (Pattern& p : patterns) {
            // Entries added earlier in the batch are searched too: two given patterns of one new
            // name leave one entry, yet count as two.
            auto same = std::find_if(list.begin(), list.end(), [&](const Pattern& q) { return q.name == p.name; });
            if (same != list.end())
                *same = std::move(p);
            else
                list.push_back(std::move(p));
        }
    });
    return done ? count : 0;
}

size_t add_opened_patterns(std::vector<Pattern> patterns) {
    size_t added = 0;
    const bool done = modify_pattern_library([&](std::vector<Pattern>& list) {
        for (Pattern& p : patterns) {
            // The comparison must precede the move, which empties `p`. An equal pattern given
            // twice is appended once.
            if (std::find(list.begin(), list.end(), p) != list.end()) continue;
            list.push_back(std::move(p));
            ++added;
        }
    });
    return done ? added : 0;
}

}  // namespace orvane
