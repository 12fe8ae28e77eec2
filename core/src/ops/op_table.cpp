#include "ops/op_table.h"

#include <utility>

namespace orvane {
namespace {

std::vector<OpEntry>& table() {
    static std::vector<OpEntry> entries;
    return entries;
}

}  // namespace

OpEntry fixed_op_entry(OpSpec spec, OpKernel kernel) {
    std::string id = spec.id;
    return OpEntry{std::move(id), [spec = std::move(spec)] { return spec; }, std::move(kernel)};
}

void register_op(OpEntry entry) {
    unregister_op(entry.id);
    table().push_back(std::move(entry));
}

void unregister_op(std::string_view id) {
    std::erase_if(table(), [&](const OpEntry& e) { return e.id == id; });
}

const OpEntry* find_op(std::string_view id) {
    for (const OpEntry& e : table())
        if (e.id == id) return &e;
    return nullptr;
}

const std::vector<OpEntry>& op_table() { return table(); }

}  // namespace orvane
