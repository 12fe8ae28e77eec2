#pragma once
// Colour swatches from Photoshop swatch files (.aco, versions 1 and 2) and Swatch Exchange
// files (.ase), and written back as RGB. Failures are whole sentences (message errors).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace orvane {

// An sRGB colour (gamma-encoded, 0 … 1) and its name.
struct Swatch {
    std::string name;
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// The swatches of a file and the colour entries left out for being damaged: a Swatch
// Exchange entry whose fields run past its own block is skipped, its neighbours kept.
struct SwatchFile {
    std::vector<Swatch> swatches;
    size_t damaged_entries = 0;
};

// "ASEF" files (more than 3 bytes) as Swatch Exchange, everything else as .aco.
Result<std::vector<Swatch>> read_swatch_file(std::span<const uint8_t> bytes);
// The same for a file of this name, with the damaged entries counted: the content still
// decides, but a file named .ase that neither format reads is refused as not Swatch
// Exchange (a damaged header would otherwise be called no .aco file).
Result<SwatchFile> read_swatch_file(std::span<const uint8_t> bytes, std::string_view file_name);
// Whether the name ends in ".ase" (in any case).
bool names_swatch_exchange_file(std::string_view file_name);
Result<std::vector<Swatch>> read_aco_file(std::span<const uint8_t> bytes);
// Every block the header counts must be in the file whole ("swatch file ends early"
// otherwise); damaged colour entries are left out (read_ase_entries counts them).
Result<std::vector<Swatch>> read_ase_file(std::span<const uint8_t> bytes);
Result<SwatchFile> read_ase_entries(std::span<const uint8_t> bytes);

// A version 1 and a version 2 block of the first 65535 swatches.
std::vector<uint8_t> write_aco_file(std::span<const Swatch> swatches);
// Every swatch as an RGB colour entry; names longer than 65534 UTF-16 units are cut.
std::vector<uint8_t> write_ase_file(std::span<const Swatch> swatches);

// Lab (D50 white) to sRGB through the Bradford adaptation, as swatch files convert Lab.
void swatch_lab_to_srgb(float l, float a, float b, float rgb[3]);

// "#" and the three channels as two upper-case hexadecimal digits each.
std::string swatch_hex_name(float r, float g, float b);

}  // namespace orvane
