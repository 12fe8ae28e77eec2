#include "model/pattern_registration.h"

#include <algorithm>

namespace orvane {

size_t register_global_patterns(std::vector<Pattern> patterns) {
    const size_t count = patterns.size();
    const bool done = modify_pattern_library([&](std::vector<Pattern>& list) {
        for (Pattern& p : patterns) {
            auto same = std::find_if(list.begin(), list.end(), [&](const Pattern& q) { return q.name == p.name; });
            if (same != list.end())
                *same = std::move(p);
            else
                list.push_back(std::move(p));
        }
    });
    return done ? count : 0;
}

}  // namespace orvane
