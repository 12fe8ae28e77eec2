/*
 * Checks the manifest, picks one Linux package from it and copies what the updater needs into an
 * UpdateOffer. Processor and interface language come in through UpdateMachine, which
 * this_update_machine fills for the running build.
 */
#include "update/update_offer.h"

#include "update/ascii_case.h"

namespace orvane {

namespace {

bool blank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    return true;
}

}  // namespace

UpdateMachine this_update_machine(bool vietnamese) {
    UpdateMachine m;
#if defined(__aarch64__)
    // Set when the program is compiled, so it tells what this build targets.
    m.arm64 = true;
#endif
    m.vietnamese = vietnamese;
    return m;
}

Result<UpdateOffer> select_update_for_this_machine(std::span<const uint8_t> manifest, const UpdateMachine& machine,
                                                  const UpdateServer& server) {
    Result<Release> release = check_update_manifest(manifest, server);
    if (!release) return CoreError::message(release.error().fmt());
    // Points into `release`, which must stay alive and unmoved until the copies below are made.
    const Asset* asset = nullptr;
    // An Arm64 machine falls back to the general "linux" package when no Arm64 one is listed.
    if (machine.arm64 && release->linux_arm64) asset = &*release->linux_arm64;
    else if (release->linux) asset = &*release->linux;
    if (!asset) return CoreError::message("latest.json has no Linux build");
    UpdateOffer offer;
    offer.version = release->version;
    const std::string& mine = machine.vietnamese ? release->notes_vi : release->notes_en;
    const std::string& other = machine.vietnamese ? release->notes_en : release->notes_vi;
    // Notes holding only white space count as missing; if both are blank, the offer simply carries
    // blank notes.
    offer.notes = blank(mine) ? other : mine;
    offer.url = asset->url;
    offer.sha256 = ascii_lowered(asset->sha256);
    offer.files = asset->files;
    offer.asset = *asset;
    offer.build = asset->build.value_or(release->build);
    return offer;
}

}  // namespace orvane
