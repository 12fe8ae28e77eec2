#pragma once
// The last step of a save: what the save writes to (a view, by id, so a closed or moved
// tab cannot receive another document's save) and the writer options the JPEG and TIFF
// options dialogs choose.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/dialog.h"
#include "files/file_jobs.h"
#include "model/document.h"
#include "model/export_options.h"

namespace orvane {

struct SaveTarget {
    uint64_t view = 0;
    SaveKind kind = SaveKind::Save;
    uint64_t layer = 0;  // ExportLayer
    std::string path;
};

// The stored JPEG format: 0 Baseline, 3 to 5 Progressive with that many scans, anything
// else Baseline Optimized.
uint8_t jpeg_format_kind(int32_t stored_format);
uint8_t jpeg_scan_count(int32_t stored_format);  // 3 unless the stored format is 3 to 5
ExportOptions jpeg_export_options(int32_t stored_format, uint8_t quality);
ExportOptions tiff_export_options(uint8_t compression);

// "jpg"/"jpeg" → 1, "tif"/"tiff" → 2 (any case), else 0: which options dialog a path
// needs. The extension follows the file name's last dot; a leading dot is none.
uint8_t options_dialog_for_path(const std::string& path);

// The options dialogs ("jpeg_options", "tiff_options"); the dialogs room defines them.
// OK stores the choices in the settings and queues the save. The JPEG dialog estimates
// the file size of `encoded`, the picture the save writes: for an export of one layer
// that layer rendered alone; none stands for the target's document.
std::unique_ptr<Dialog> make_jpeg_options_dialog(SaveTarget target, int32_t stored_format, uint8_t quality,
                                                 std::optional<Document> encoded);
std::unique_ptr<Dialog> make_tiff_options_dialog(SaveTarget target, uint8_t compression);

}  // namespace orvane
