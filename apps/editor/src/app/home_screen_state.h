#pragma once
// The home screen's choices for this run (not saved) and its recent files' pictures.
#include <cstdint>
#include <string>

#include "app/thumbnail_service.h"

namespace orvane {

struct HomeScreenState {
    uint8_t sort_by = 0;     // 0 "Recent", 1 "Name"
    bool ascending = false;  // "↑"; the newest first at start
    uint8_t view = 0;        // 0 grid, 1 list
    std::string filter;
    ThumbnailService thumbnails;
};

}  // namespace orvane
