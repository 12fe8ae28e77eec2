#pragma once
// The operation table as it was when the guard was made, put back when it ends: a test
// that registers families (or attaches kernels) leaves no entries behind for the tests
// that run after it in the same process.
#include <string>
#include <vector>

#include "ops/op_table.h"

namespace orvane::testing {

class OpTableGuard {
public:
    OpTableGuard() : saved_(op_table()) {}
    ~OpTableGuard() {
        std::vector<std::string> ids;
        for (const OpEntry& entry : op_table()) ids.push_back(entry.id);
        for (const std::string& id : ids) unregister_op(id);
        for (const OpEntry& entry : saved_) register_op(entry);
    }
    OpTableGuard(const OpTableGuard&) = delete;
    OpTableGuard& operator=(const OpTableGuard&) = delete;

private:
    std::vector<OpEntry> saved_;
};

}  // namespace orvane::testing
