#pragma once
// One tagged block of a PSD layer as an encoder hands it to the writer: the 4-byte key
// and the data; the writer adds signature, length and padding.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

struct PsdBlock {
    std::string key;
    std::vector<uint8_t> data;
    friend bool operator==(const PsdBlock&, const PsdBlock&) = default;
};

}  // namespace orvane
