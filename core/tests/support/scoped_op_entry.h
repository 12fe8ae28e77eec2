#pragma once
// An operation-table entry of a test's own, dropped again when the test ends (until the
// registry describes every operation, tests describe the ones they run).
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ops/op_table.h"

namespace orvane::testing {

struct ScopedOpEntry {
    explicit ScopedOpEntry(OpEntry entry) : id(entry.id) { register_op(std::move(entry)); }
    ~ScopedOpEntry() { unregister_op(id); }
    ScopedOpEntry(const ScopedOpEntry&) = delete;
    ScopedOpEntry& operator=(const ScopedOpEntry&) = delete;
    std::string id;
};

// A description with numeric parameters (key, min, max, default) and no kernel.
inline OpSpec described_op(std::string id, std::string title,
                           std::vector<std::tuple<std::string, float, float, float>> params = {}) {
    OpSpec spec;
    spec.id = std::move(id);
    spec.title = std::move(title);
    spec.scope = "pixels";
    for (auto& [key, min, max, def] : params) {
        ParamSpec p;
        p.key = key;
        p.min = min;
        p.max = max;
        p.default_value = def;
        spec.params.push_back(std::move(p));
    }
    return spec;
}

}  // namespace orvane::testing
