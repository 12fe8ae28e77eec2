#pragma once
// Textures made once per run for thumbnails (styles, patterns), by a key text such as
// "style:Drop Shadow"; entries stay for the rest of the run.
#include <map>
#include <string>

#include "platform/texture_host.h"

namespace orvane {

struct ThumbnailTextures {
    std::map<std::string, platform::OwnedTexture> by_key;

    // The texture under the key; null when there is none.
    platform::TextureHandle find(const std::string& key) const {
        const auto it = by_key.find(key);
        return it == by_key.end() ? nullptr : it->second.handle();
    }
};

}  // namespace orvane
