#pragma once
// The shape in which the registry's families write their entries: one row per operation
// (id, title, parameter rows), where a parameter row is either a fixed ParamSpec or a
// function that makes the ParamSpec afresh because its options name a library's items
// (gradients, patterns, displacement maps, looks).
#include <string>
#include <utility>
#include <vector>

#include "model/param_spec.h"
#include "ops/op_table.h"

namespace orvane {

// Makes a parameter whose options follow a library, at the moment of the query.
using LiveParam = ParamSpec (*)();

// A fixed ParamSpec, or the function that makes one afresh.
struct ParamRow {
    ParamRow(ParamSpec spec) : fixed(std::move(spec)) {}
    ParamRow(LiveParam make) : live(make) {}

    ParamSpec now() const { return live ? live() : fixed; }

    ParamSpec fixed;
    LiveParam live = nullptr;
};

struct OpRow {
    std::string id;
    std::string title;
    std::vector<ParamRow> params;
};

// The row's OpSpec as it is now (live parameters made afresh).
OpSpec op_spec_of(const OpRow& row, const std::string& scope);

// An operation-table entry that describes the row (scope "pixels") and runs nothing
// yet; a row without live parameters is described by one fixed copy.
OpEntry described_op_entry(const OpRow& row);

// Short constructors for the tables.
namespace op_rows {

// A numeric parameter.
ParamSpec number(std::string key, std::string label, std::string unit, float min, float max,
                 float default_value, float step = 1.f);
// A parameter without a control of its own (empty label).
ParamSpec hidden(std::string key, float min, float max, float default_value, float step = 1.f,
                 std::string unit = "");
// A choice over the labels: range 0 … count − 1, step 1, no unit.
ParamSpec choice(std::string key, std::string label, std::vector<std::string> options,
                 float default_value);
ParamSpec choice(std::string key, std::string label, const OptionList& options,
                 float default_value);
// A "No"/"Yes" switch.
ParamSpec no_yes(std::string key, std::string label, float default_value);

}  // namespace op_rows
}  // namespace orvane
