#pragma once
// An offered build, as the check picks it from the manifest for this machine.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "update/update_manifest.h"

namespace orvane {

struct UpdateOffer {
    std::string version;
    std::string notes;   // in the interface language, else the other one
    std::string url;
    std::string sha256;  // lower case
    std::vector<std::pair<std::string, std::string>> files;
    Asset asset;         // exactly as read
    uint32_t build = 0;  // the package's own build, else the release's
};

// The machine the package is picked for.
struct UpdateMachine {
    bool arm64 = false;
    bool vietnamese = false;  // the interface language picks the notes
};

UpdateMachine this_update_machine(bool vietnamese);

// Checks the manifest and picks this machine's package: "linux-arm64" on an Arm64 machine
// when there is one, else "linux". Errors are message texts ("invalid file format: update
// manifest: …", "latest.json has no Linux build").
Result<UpdateOffer> select_update_for_this_machine(std::span<const uint8_t> manifest, const UpdateMachine& machine,
                                                  const UpdateServer& server = {});

}  // namespace orvane
