/*
 * Keeps the operations in one vector and finds them by a linear scan for the exact id. An entry is
 * registered first, then given its kernel, and only then its band form and level lengths, because
 * set_op_kernel clears both. The revision counter follows registrations and removals, not changes
 * to an entry's kernel.
 */
#include "ops/op_table.h"

#include <atomic>
#include <string>
#include <utility>

namespace orvane {
namespace {

// A function-local static exists from its first use, so registration does not depend on the order
// in which globals are initialised.
std::vector<OpEntry>& table() {
    static std::vector<OpEntry> entries;
    return entries;
}

std::atomic<uint64_t>& revision() {
    static std::atomic<uint64_t> count{0};
    return count;
}

}  // namespace

OpEntry fixed_op_entry(OpSpec spec, OpKernel kernel) {
    // The id is copied before the next line moves `spec` into the closure, which returns a new
    // copy on each call.
    std::string id = spec.id;
    return OpEntry{std::move(id), [spec = std::move(spec)] { return spec; }, std::move(kernel)};
}

void register_op(OpEntry entry) {
    // This call raises the revision too, even when it finds nothing to drop, so one registration
    // adds 2. Compare revisions for equality; they are no count of entries.
    unregister_op(entry.id);
    table().push_back(std::move(entry));
    revision().fetch_add(1, std::memory_order_release);
}

void unregister_op(std::string_view id) {
    std::erase_if(table(), [&](const OpEntry& e) { return e.id == id; });
    revision().fetch_add(1, std::memory_order_release);
}

Status set_op_kernel(std::string_view id, OpKernel kernel, bool pointwise) {
    for (OpEntry& e : table()) {
        if (e.id != id) continue;
        e.kernel = std::move(kernel);
        e.bands = nullptr;
        e.pointwise = pointwise;
        e.level_lengths.clear();
        return {};
    }
    return CoreError::message("unknown operation " + std::string(id));
}

Status set_op_band_kernel(std::string_view id, BandKernel bands) {
    for (OpEntry& e : table()) {
        if (e.id != id) continue;
        e.bands = std::move(bands);
        return {};
    }
    return CoreError::message("unknown operation " + std::string(id));
}

Status set_op_level_lengths(std::string_view id, std::vector<std::string> keys) {
    for (OpEntry& e : table()) {
        if (e.id != id) continue;
        e.level_lengths = std::move(keys);
        return {};
    }
    return CoreError::message("unknown operation " + std::string(id));
}

const OpEntry* find_op(std::string_view id) {
    for (const OpEntry& e : table())
        if (e.id == id) return &e;
    return nullptr;
}

bool op_is_pointwise(std::string_view id) {
    const OpEntry* entry = find_op(id);
    // The mark alone is not enough: an entry with NoKernel answers false.
    return entry && entry->runs() && entry->pointwise;
}

bool op_previews_at_level(std::string_view id) {
    const OpEntry* entry = find_op(id);
    return entry && entry->runs() && (entry->pointwise || !entry->level_lengths.empty());
}

ParamMap op_params_at_level(std::string_view id, ParamMap params, uint8_t level) {
    const OpEntry* entry = find_op(id);
    if (!entry) return params;
    // At level 3 the scale is 8, so a radius of 12 becomes 1.5. The shift needs a level below 32.
    const float scale = float(1u << level);
    for (const std::string& key : entry->level_lengths)
        if (auto it = params.find(key); it != params.end()) it->second /= scale;
    return params;
}

const std::vector<OpEntry>& op_table() { return table(); }

uint64_t op_table_revision() { return revision().load(std::memory_order_acquire); }

void attach_op_kernels(const std::vector<OpKernelRow>& rows) {
    // Unknown ids are skipped beforehand, so the discarded status cannot hold an error.
    for (const OpKernelRow& row : rows)
        if (find_op(row.id)) (void)set_op_kernel(row.id, row.kernel, row.pointwise);
}

// The pointer leads into `rows` and is valid only while that vector lives unchanged.
const TileMapKernel* find_op_kernel_row(const std::vector<OpKernelRow>& rows, std::string_view id) {
    for (const OpKernelRow& row : rows)
        if (row.id == id) return &row.kernel;
    return nullptr;
}

}  // namespace orvane
