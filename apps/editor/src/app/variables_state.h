#pragma once
// The states of the Variables and Apply Data Set windows (floating windows, not modal
// dialogs): a variable being named for a type layer, and an imported data set whose row
// is being chosen. Each window is open while its state is present.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct VariablesDefineState {
    std::string variable_name;
    uint64_t layer_index = 0;  // in the active document's type-layer list
    bool focus_given = false;
};

struct DataSetState {
    // Row 0 names the variables; the others hold their values.
    std::optional<std::vector<std::vector<std::string>>> rows;
    uint64_t row_index = 1;
};

struct VariablesState {
    std::optional<VariablesDefineState> define;
    DataSetState data_set;
};

}  // namespace orvane
