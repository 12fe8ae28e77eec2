#pragma once
// The lens database the program carries: camera bodies, lens calibrations and which
// mounts take which lenses, read once from the gzip member built into the core from the
// lensfun data (scripts/build-lens-data.py) and never changed afterwards. Cameras and
// lenses are known by their 0-based place in their lists.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json/json_value.h"

namespace orvane {

struct MountCompat {
    std::string mount;
    std::vector<std::string> compatible;  // mounts whose lenses also fit, in stored order
    friend bool operator==(const MountCompat&, const MountCompat&) = default;
};

struct LensCamera {
    std::string maker, model, mount;
    float crop = 0.1f;  // at least 0.1
    friend bool operator==(const LensCamera&, const LensCamera&) = default;
};

enum class DistortionKind : uint8_t { Ptlens = 0, Poly3 = 1, Poly5 = 2 };

struct DistortionModel {
    float focal = 0;
    DistortionKind kind = DistortionKind::Ptlens;
    std::array<float, 3> c{};  // a, b, c; k1, 0, 0; k1, k2, 0
    friend bool operator==(const DistortionModel&, const DistortionModel&) = default;
};

struct TcaModel {
    float focal = 0;
    bool poly3 = false;        // false: "linear"
    std::array<float, 6> c{};  // red v, c, b, blue v, c, b; linear: kr, 0, 0, kb, 0, 0
    friend bool operator==(const TcaModel&, const TcaModel&) = default;
};

struct VignettingCalibration {
    float focal = 0, aperture = 0, distance = 0, k1 = 0, k2 = 0, k3 = 0;
    friend bool operator==(const VignettingCalibration&, const VignettingCalibration&) = default;
};

struct LensProfile {
    std::string maker, model;
    std::vector<std::string> mounts;
    float crop = 0.1f;    // at least 0.1
    float aspect = 1.f;   // at least 1
    std::vector<DistortionModel> distortion;
    std::vector<TcaModel> tca;
    std::vector<VignettingCalibration> vignetting;
    friend bool operator==(const LensProfile&, const LensProfile&) = default;
};

struct LensDatabase {
    std::vector<MountCompat> compat;  // ascending byte order of the mount name
    std::vector<LensCamera> cameras;  // stored order
    std::vector<LensProfile> lenses;  // stored order
};

// The database of a gzip member holding the JSON text; none when it does not inflate,
// is not JSON, or `compat` is not an object, `cameras` or `lenses` not an array.
std::optional<LensDatabase> load_lens_database_from(std::span<const uint8_t> member);

// The database of the member built into the core.
std::optional<LensDatabase> load_lens_database();

// The database of the member, or an empty one (no pairs, cameras or lenses) when it does
// not load.
LensDatabase lens_database_or_empty(std::span<const uint8_t> member);

// The one shared database: built on the first call (one thread builds, others wait), an
// empty one when the built-in member does not load; read without locks afterwards.
const LensDatabase& lens_database();

// One `vig` entry: an array of at least six elements gives its first six as floats (not
// a number: 0); anything else gives none.
std::optional<VignettingCalibration> vignetting_entry_from_json(const JsonValue& value);

}  // namespace orvane
