#pragma once
// The records of a document package's "manifest.json": the document (Manifest), each layer
// (LayerManifest, also the layer of a mask), a layer mask (MaskManifest), a smart object's
// settings (SmartManifest) and a guide. Pixels are not here: the records name the package
// members that hold them by layer id, list position and tile coordinates.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/records/model_records.h"
#include "model/document.h"
#include "base/json/json_record.h"
#include "base/layer_id.h"
#include "base/result.h"

namespace orvane {

// A tile's coordinates [x, y] (pixel coordinate divided by 256, rounded down).
using TilePair = std::array<int32_t, 2>;
// Always written sorted by x, then y, as signed numbers.
using TileList = std::vector<TilePair>;

// Owns one value through a pointer (so records can nest) and copies it deeply.
template <class T>
class ManifestBox {
public:
    ManifestBox() : p_(std::make_unique<T>()) {}
    explicit ManifestBox(T value) : p_(std::make_unique<T>(std::move(value))) {}
    ManifestBox(const ManifestBox& o) : p_(std::make_unique<T>(*o.p_)) {}
    ManifestBox(ManifestBox&&) noexcept = default;
    ManifestBox& operator=(const ManifestBox& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    ManifestBox& operator=(ManifestBox&&) noexcept = default;
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }

private:
    std::unique_ptr<T> p_;
};

struct LayerManifest;

struct MaskManifest {
    ManifestBox<LayerManifest> layer;
    bool enabled = true;
    float default_value = 0.f;
    bool linked = true;
    float density = 1.f;
    float feather = 0.f;
    uint8_t feather_units = 1;  // 1 current measure, 0 the older one
};

struct SmartManifest {
    Quad quad{};
    std::vector<SmartFilter> filters;
    bool filters_enabled = true;
    std::optional<std::string> linked;
    std::optional<TileList> filter_mask;
    uint8_t stack_mode = 0;
    bool filter_mask_enabled = true;
};

// [path, enabled, inverted]
using VectorMaskManifest = std::tuple<VecPath, bool, bool>;

struct LayerManifest {
    LayerId id;
    LayerProps props;
    std::string kind;  // "raster" or "group"
    TileList tiles;
    std::vector<LayerManifest> children;
    std::optional<MaskManifest> mask;
    std::optional<TextMeta> text;
    std::optional<LayerStyle> style;
    std::optional<Adjustment> adjustment;
    std::optional<FillSource> fill;
    std::optional<VectorMaskManifest> vector_mask;
    std::optional<SmartManifest> smart;
};

// An alpha channel: its name and its tiles.
using ChannelManifest = std::pair<std::string, TileList>;

inline constexpr std::string_view kNativeFormatName = "orvane";
// The newest version this reader opens.
inline constexpr uint32_t kNativeNewestVersion = 2;

struct Manifest {
    std::string format;
    uint32_t version = 0;
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t next_id = 0;
    std::vector<LayerManifest> layers;
    std::optional<TileList> selection;
    std::vector<Guide> guides;
    std::vector<VecPath> paths;
    std::vector<LayerComp> comps;
    uint8_t bit_depth = 8;
    std::map<std::string, std::string> info;
    bool exif = false;
    std::vector<ChannelManifest> channels;

    // The pretty-printed JSON of "manifest.json"; the manifest error when a record cannot
    // be written (a number that is not finite, text that is not UTF-8, nesting deeper
    // than the reader allows).
    static Result<std::string> serialize(const Manifest& manifest);
    // The manifest error with the reader's message and position.
    static Result<Manifest> deserialize(std::span<const uint8_t> bytes);
};

template <class T>
struct JsonCodec<ManifestBox<T>> {
    static bool read(JsonIn& in, ManifestBox<T>& out) { return json_read(in, *out); }
    static void write(JsonWriter& w, const ManifestBox<T>& v) { json_write(w, *v); }
};

namespace manifest_detail {

struct IsAbsent {
    template <class T>
    bool operator()(const std::optional<T>& v) const {
        return !v.has_value();
    }
};
struct IsEmpty {
    template <class C>
    bool operator()(const C& c) const {
        return c.empty();
    }
};
inline bool is_false(bool v) { return !v; }
inline bool is_zero(uint8_t v) { return v == 0; }

}  // namespace manifest_detail

ORVANE_JSON_RECORD(Guide,
                   json::required("vertical", &Guide::vertical),
                   json::required("pos", &Guide::pos));

ORVANE_JSON_RECORD(MaskManifest,
                   json::required("layer", &MaskManifest::layer),
                   json::required("enabled", &MaskManifest::enabled),
                   json::required("default", &MaskManifest::default_value),
                   json::defaulted("linked", &MaskManifest::linked, true),
                   json::defaulted("density", &MaskManifest::density, 1.f),
                   json::defaulted("feather", &MaskManifest::feather, 0.f),
                   json::defaulted("feather_units", &MaskManifest::feather_units, uint8_t(0)));

ORVANE_JSON_RECORD(SmartManifest,
                   json::required("quad", &SmartManifest::quad),
                   json::defaulted("filters", &SmartManifest::filters).skip_if(manifest_detail::IsEmpty{}),
                   json::defaulted("filters_enabled", &SmartManifest::filters_enabled, true),
                   json::optional("linked", &SmartManifest::linked).skip_if(manifest_detail::IsAbsent{}),
                   json::optional("filter_mask", &SmartManifest::filter_mask).skip_if(manifest_detail::IsAbsent{}),
                   json::defaulted("stack_mode", &SmartManifest::stack_mode).skip_if(&manifest_detail::is_zero),
                   json::defaulted("filter_mask_enabled", &SmartManifest::filter_mask_enabled, true));

ORVANE_JSON_RECORD(LayerManifest,
                   json::required("id", &LayerManifest::id),
                   json::flattened(&LayerManifest::props),
                   json::required("kind", &LayerManifest::kind),
                   json::defaulted("tiles", &LayerManifest::tiles).skip_if(manifest_detail::IsEmpty{}),
                   json::defaulted("children", &LayerManifest::children).skip_if(manifest_detail::IsEmpty{}),
                   json::optional("mask", &LayerManifest::mask).skip_if(manifest_detail::IsAbsent{}),
                   json::optional("text", &LayerManifest::text).skip_if(manifest_detail::IsAbsent{}),
                   json::optional("style", &LayerManifest::style).skip_if(manifest_detail::IsAbsent{}),
                   json::optional("adjustment", &LayerManifest::adjustment).skip_if(manifest_detail::IsAbsent{}),
                   json::optional("fill", &LayerManifest::fill)
                       .skip_if(manifest_detail::IsAbsent{})
                       .only_if(&json_token_is_not_number),
                   json::optional("vector_mask", &LayerManifest::vector_mask).skip_if(manifest_detail::IsAbsent{}),
                   json::optional("smart", &LayerManifest::smart).skip_if(manifest_detail::IsAbsent{}));

ORVANE_JSON_RECORD(Manifest,
                   json::required("format", &Manifest::format),
                   json::required("version", &Manifest::version),
                   json::required("name", &Manifest::name),
                   json::required("width", &Manifest::width),
                   json::required("height", &Manifest::height),
                   json::required("next_id", &Manifest::next_id),
                   json::required("layers", &Manifest::layers),
                   json::optional("selection", &Manifest::selection).skip_if(manifest_detail::IsAbsent{}),
                   json::defaulted("guides", &Manifest::guides).skip_if(manifest_detail::IsEmpty{}),
                   json::defaulted("paths", &Manifest::paths).skip_if(manifest_detail::IsEmpty{}),
                   json::defaulted("comps", &Manifest::comps).skip_if(manifest_detail::IsEmpty{}),
                   json::defaulted("bit_depth", &Manifest::bit_depth, uint8_t(8)),
                   json::defaulted("info", &Manifest::info).skip_if(manifest_detail::IsEmpty{}),
                   json::defaulted("exif", &Manifest::exif, false).skip_if(&manifest_detail::is_false),
                   json::defaulted("channels", &Manifest::channels).skip_if(manifest_detail::IsEmpty{}));

}  // namespace orvane
