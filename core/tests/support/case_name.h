#pragma once
// Readable names for the cases of a parameterised test: the case's own description made
// into a test name (letters and digits kept, every other run of characters one
// underscore), as INSTANTIATE_TEST_SUITE_P's name generator, so that a listing or a
// failure names "Ctrl_Tab_twice_comes_back" rather than the bytes of the case.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvane::test {

inline std::string case_name(std::string_view what) {
    std::string name;
    bool gap = false;
    for (const char c : what) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? std::string("unnamed") : name;
}

// The generator for cases whose description is the member `what`.
struct NameFromWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return case_name(info.param.what);
    }
};

}  // namespace orvane::test
