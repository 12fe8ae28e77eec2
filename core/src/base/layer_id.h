#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace orvane {

// A layer's identifier, unique within its document (masks and side layers included).
struct LayerId {
    uint64_t value = 0;
    friend bool operator==(const LayerId&, const LayerId&) = default;
    friend auto operator<=>(const LayerId&, const LayerId&) = default;
    // The text form used in diagnostics: "LayerId(7)".
    std::string text() const { return "LayerId(" + std::to_string(value) + ")"; }
};

}  // namespace orvane

template <>
struct std::hash<orvane::LayerId> {
    size_t operator()(const orvane::LayerId& id) const noexcept { return std::hash<uint64_t>{}(id.value); }
};
