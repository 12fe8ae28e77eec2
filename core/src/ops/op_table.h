#pragma once
// The operation table: every operation is its OpSpec and its kernel. Each family
// registers its entries from one file; start_core fills the table once, before any
// thread reads it, so reading takes no lock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/param_spec.h"
#include "ops/op_kernel.h"

namespace orvane {

struct OpEntry {
    std::string id;
    // The OpSpec, built afresh on every query: option lists that name library items
    // (gradients, patterns) follow the libraries. Empty for an operation that runs but is
    // not part of the registry (Invert: a document command whose kernel adjustment layers
    // use); such an entry runs with an empty parameter map.
    std::function<OpSpec()> describe;
    OpKernel kernel;
    // The kernel's result in bands, where the operation was given that form
    // (apply_op_to_bands).
    BandKernel bands{};
    // Each result pixel is the kernel's function of the same pixel alone under the
    // parameters (no neighbour, no measure of the whole map): the kernel may then run on
    // reduced pixels for a quick picture that stands in until the exact result is made.
    bool pointwise = false;
    // The parameters that are lengths in document pixels (a blur's radius) where the
    // result at a display level is close to the kernel run on the layer reduced to that
    // level with these lengths divided by 2^level: the quick picture is made so then.
    std::vector<std::string> level_lengths{};

    bool runs() const { return !std::holds_alternative<NoKernel>(kernel); }
    bool described() const { return bool(describe); }
};

// An entry whose OpSpec never changes.
OpEntry fixed_op_entry(OpSpec spec, OpKernel kernel);

// Appends the entry, dropping an earlier entry of the same id: the table's order is the
// order of the latest registrations, so a family registered again keeps one entry per id
// and a family registered last (the layer styles) ends the table.
void register_op(OpEntry entry);
// Drops the entry of that id, if any (tests that register an entry of their own).
void unregister_op(std::string_view id);
// Gives an entry already described its kernel, keeping its place in the table: the
// descriptions are registered as data in the table's order, and the levels that run
// operations (filters, gallery …) attach their kernels at start-up.
// "unknown operation <id>" when no entry has that id.
// A new kernel drops the entry's band form, its pointwise mark and its level lengths,
// which were the old kernel's.
Status set_op_kernel(std::string_view id, OpKernel kernel, bool pointwise = false);
// Gives an entry its kernel's band form; "unknown operation <id>" when no entry has that id.
Status set_op_band_kernel(std::string_view id, BandKernel bands);
// Gives an entry its level lengths (OpEntry::level_lengths); "unknown operation <id>" when
// no entry has that id.
Status set_op_level_lengths(std::string_view id, std::vector<std::string> keys);

// The entry of that id, or null. Valid until the table next changes.
const OpEntry* find_op(std::string_view id);
// Whether the entry of that id runs and is marked pointwise.
bool op_is_pointwise(std::string_view id);
// Whether the entry of that id runs and its quick picture can be made on reduced pixels:
// pointwise, or with level lengths.
bool op_previews_at_level(std::string_view id);
// The values the entry's kernel takes on pixels reduced to `level`: each level length
// divided by 2^level, the rest as given.
ParamMap op_params_at_level(std::string_view id, ParamMap params, uint8_t level);
// Every entry, in registration order.
const std::vector<OpEntry>& op_table();
// Counts the registrations and removals so far: what is built from the table's ids (the
// command catalogue's availability) is kept while this stays the same.
uint64_t op_table_revision();

// One operation of a family that lists its whole-map kernels by id.
struct OpKernelRow {
    std::string_view id;
    TileMapKernel kernel;
    bool pointwise = false;  // OpEntry::pointwise
};

// Gives each row's kernel to the entry of its id (set_op_kernel); an id the table has no
// entry for (a test's partial table) is left out.
void attach_op_kernels(const std::vector<OpKernelRow>& rows);
// The kernel of the row with exactly that id, or null.
const TileMapKernel* find_op_kernel_row(const std::vector<OpKernelRow>& rows, std::string_view id);

}  // namespace orvane
