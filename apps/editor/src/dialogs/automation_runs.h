#pragma once
// What the automation dialogs run once confirmed: Batch (a recorded action over every
// image of a folder, each result written into another), Image Processor (every image
// converted, shrunk to fit a box when asked), Contact Sheet II (a folder's images as
// thumbnails on one new sheet) and Photomerge (chosen photos as one layered document).
// Each runs on the GUI thread within the frame that confirms it.
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/automation_body.h"

namespace orvane {

class App;

// The folder's images (not its subfolders) by extension, any case: png, jpg, jpeg, tif,
// tiff, webp, bmp, gif, psd, psb, tga, avif, orvane; sorted by path. An unreadable
// folder gives none.
std::vector<std::filesystem::path> list_automation_images(const std::filesystem::path& folder);

// The box an image is shrunk into keeping its proportion: the same size when it fits
// (or the flag is off), else each side × min(W ÷ width, H ÷ height), rounded.
std::pair<int32_t, int32_t> fitted_image_size(int32_t width, int32_t height, int32_t box_width, int32_t box_height);

// The sheet's cells: each side's room after 20 px around and between the cells, divided
// among them; none when a cell would be narrower than 9 px or lower than 33 px.
struct ContactSheetGeometry {
    uint32_t width = 0, height = 0, columns = 1, rows = 1;
    uint32_t cell_width = 0, cell_height = 0;
};
std::optional<ContactSheetGeometry> contact_sheet_geometry(const AutomationFields& fields);

// Asks for the source folder (and for Batch and Image Processor the destination) and
// runs the kind; the status line tells the counts.
void run_automation(App& app, const AutomationFields& fields);

// The photos in order as one new document, each a layer (masked to blend when `blend`).
void run_photomerge(App& app, const std::vector<std::string>& paths, bool blend);

}  // namespace orvane
