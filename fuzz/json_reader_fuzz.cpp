// libFuzzer entry for the JSON reader: any bytes, read as a whole value tree and as a
// record with nested records, lists, optionals, a map and a flattened record. A text that
// reads must write back and read again to the same value.
// Build by hand: clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -Icore/src
//   fuzz/json_reader_fuzz.cpp core/src/model/json_*.cpp -o json_reader_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_record.h"

namespace orvane {
namespace fuzz {

enum class Kind : uint8_t { Raster, Group, Text };

struct Props {
    std::string name;
    float opacity = 1.f;
    uint8_t channels = 7;
    friend bool operator==(const Props&, const Props&) = default;
};

struct Node {
    uint64_t id = 0;
    Props props;
    Kind kind = Kind::Raster;
    std::vector<std::pair<int32_t, int32_t>> tiles;
    std::optional<std::array<float, 3>> color;
    std::map<std::string, double> params;
    friend bool operator==(const Node&, const Node&) = default;
};

struct Doc {
    std::vector<Node> layers;
    std::optional<Node> extra;
    bool flag = false;
    friend bool operator==(const Doc&, const Doc&) = default;
};

}  // namespace fuzz

ORVANE_JSON_ENUM(fuzz::Kind, "raster", "group", "text");
ORVANE_JSON_RECORD_NAMED(fuzz::Props, "Props", json::required("name", &fuzz::Props::name),
                         json::defaulted("opacity", &fuzz::Props::opacity, 1.f),
                         json::defaulted("channels", &fuzz::Props::channels, 7).skip_if_default());
ORVANE_JSON_RECORD_NAMED(fuzz::Node, "Node", json::required("id", &fuzz::Node::id),
                         json::flattened(&fuzz::Node::props), json::required("kind", &fuzz::Node::kind),
                         json::defaulted("tiles", &fuzz::Node::tiles).skip_if_default(),
                         json::optional("color", &fuzz::Node::color),
                         json::defaulted("params", &fuzz::Node::params));
ORVANE_JSON_RECORD_NAMED(fuzz::Doc, "Doc", json::required("layers", &fuzz::Doc::layers),
                         json::defaulted("extra", &fuzz::Doc::extra).skip_if_default(),
                         json::defaulted("flag", &fuzz::Doc::flag));

}  // namespace orvane

namespace {

template <class T>
void check_round_trip(std::string_view text) {
    using namespace orvane;
    auto value = parse_json<T>(text);
    if (!value.ok()) return;
    for (JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        auto written = to_json_text(*value, style);
        if (!written.ok()) continue;  // e.g. a float read as infinity has no JSON form
        auto again = parse_json<T>(*written);
        if (!again.ok() || !(*again == *value)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_round_trip<orvane::JsonValue>(text);
    check_round_trip<orvane::fuzz::Doc>(text);
    return 0;
}
