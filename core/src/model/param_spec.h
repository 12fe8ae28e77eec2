#pragma once
// What an operation's parameters are: keys, labels, units, choices, ranges,
// defaults and steps; and how a given parameter map is completed from them.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/param_map.h"

namespace orvane {

// An option list, shared and never changed once made: the fixed lists are built once,
// the library lists (gradients, patterns) are interned and live as long as the program.
using OptionList = std::shared_ptr<const std::vector<std::string>>;

// A new shared option list holding the given labels.
OptionList make_option_list(std::vector<std::string> labels);

struct ParamSpec {
    std::string key;
    std::string label;  // empty: no control of its own (resolved like any other)
    std::string unit;   // "", "%", "°", "px" or "levels"
    OptionList options;  // none or empty for a numeric parameter
    float min = 0.f;
    float max = 0.f;
    float default_value = 0.f;
    float step = 1.f;

    size_t option_count() const { return options ? options->size() : 0; }
    bool is_choice() const { return option_count() != 0; }
};

struct OpSpec {
    std::vector<ParamSpec> params;
    std::string id;
    std::string title;
    std::string scope;  // "pixels" for operations, "document" for dialog commands

    // The first parameter with the key, or null.
    const ParamSpec* find_param(std::string_view key) const;
};

// One value per ParamSpec: the given value of its key, else the default, clamped
// to [min, max] (a NaN given value stays NaN); keys no ParamSpec names are dropped.
// A later ParamSpec of the same key replaces the earlier value.
ParamMap resolve_op_params(const std::vector<ParamSpec>& specs, const ParamMap& given);

// Every key with its default value, unclamped; a key named twice keeps the later default.
ParamMap default_param_map(std::span<const ParamSpec> specs);

}  // namespace orvane
