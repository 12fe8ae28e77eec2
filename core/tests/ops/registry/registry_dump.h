#pragma once
// The registries as text, one line per entry and one per parameter with all eight
// fields, for comparing whole against the fixture.
#include <charconv>
#include <string>
#include <vector>

#include "model/param_spec.h"

namespace orvane::registry_dump {

inline std::string number(float v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

inline std::string dump(const std::vector<OpSpec>& specs) {
    std::string out;
    for (const OpSpec& spec : specs) {
        out += spec.id + " | " + spec.title + " | " + spec.scope + "\n";
        for (const ParamSpec& p : spec.params) {
            out += "  " + p.key + " | " + p.label + " | " + p.unit + " | [";
            for (size_t i = 0; i < p.option_count(); ++i) out += (i ? "; " : "") + (*p.options)[i];
            out += "] | " + number(p.min) + " | " + number(p.max) + " | " + number(p.default_value) + " | " +
                   number(p.step) + "\n";
        }
    }
    return out;
}

}  // namespace orvane::registry_dump
