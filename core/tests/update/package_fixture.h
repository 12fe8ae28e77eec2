#pragma once
// Update packages for the tests, made by python3's zipfile from a list of entries, so that
// names and recorded modes can be anything a hostile archive may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/python_peer.h"
#include "support/run_tool.h"
#include "update/release_marker.h"
#include "update/sha256.h"
#include "update/update_manifest.h"
#include "update/update_server.h"

namespace orvane::test {

struct ZipEntry {
    std::string name;
    std::string text;
    uint32_t mode = 0;  // the recorded Unix mode (0: none)
};

// The release marker, built from the reversed copy the checker keeps.
inline std::string release_marker() {
    std::string marker(kReleaseMarkerReversed);
    std::reverse(marker.begin(), marker.end());
    return marker;
}

inline std::string json_escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

// The archive's bytes; entry texts are taken as bytes 0-255 (latin-1 in python).
inline std::vector<uint8_t> make_zip(const std::filesystem::path& scratch, const std::vector<ZipEntry>& entries) {
    std::string json = "[";
    for (const ZipEntry& e : entries) {
        if (json.size() > 1) json += ",";
        json += "[\"" + json_escaped(e.name) + "\",\"" + json_escaped(e.text) + "\"," + std::to_string(e.mode) + "]";
    }
    json += "]";
    const std::filesystem::path out = scratch / "fixture.zip";
    const char* script = R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, text, mode in json.load(sys.stdin):
        info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        if mode:
            info.external_attr = mode << 16
        z.writestr(info, text.encode("latin-1"))
)";
    const ToolRun r = run_tool({kSystemPython, "-c", script, out.string()}, with_input(json));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return read_bytes(out);
}

// An asset describing `package` whose file list names `files` with the digests of their texts.
inline Asset asset_for(const std::vector<uint8_t>& package, const std::vector<std::pair<std::string, std::string>>& files) {
    Asset asset;
    asset.url = "https://" + std::string(kUpdateServerHost) + "/software/orvane/orvane.zip";
    asset.size = package.size();
    asset.sha256 = sha256_hex(package);
    for (const auto& [name, text] : files)
        asset.files.emplace_back(
            name, sha256_hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    return asset;
}

}  // namespace orvane::test
