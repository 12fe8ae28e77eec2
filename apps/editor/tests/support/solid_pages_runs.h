#pragma once
// A fixture of windowless snapshot runs over several one-colour pages written for the
// test, opened in the order given (the last one active).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane::test {

struct SolidPage {
    const char* name;  // the file's name; the document's name without ".png"
    uint32_t w, h, rgb;
};

class SolidPagesRuns : public ::testing::Test {
protected:
    // Writes the pages into a scratch folder `folder`; a page that cannot be written fails
    // the test.
    void write_pages(const std::string& folder, const std::vector<SolidPage>& pages) {
        dir = scratch_folder(folder);
        for (const SolidPage& p : pages) {
            files.push_back((dir / p.name).string());
            ASSERT_TRUE(write_solid_png(dir / p.name, p.w, p.h, p.rgb)) << p.name;
        }
    }
    // A run of the pages in English at `size` with `steps` after them; a run that does
    // not end with 0 fails the test.
    SnapshotShot run_pages(const std::string& size, const std::vector<std::string>& steps) const {
        return snapshot_of_pages(files, size, steps);
    }

    std::filesystem::path dir;
    std::vector<std::string> files;  // the pages' paths
};

}  // namespace orvane::test
