#pragma once
// A 40 × 30 picture with one red pixel written as a file, for the file dialogs to list and open.
#include <gtest/gtest.h>

#include <filesystem>

#include "io/raster_export.h"
#include "model/document.h"

namespace orvane::test {

inline void write_small_picture(const std::filesystem::path& file) {
    Document doc;
    doc.width = 40;
    doc.height = 30;
    Layer layer = doc.new_raster_layer("L");
    layer.tiles()->write_pixel(1, 1, Rgba{1.f, 0.f, 0.f, 1.f});
    doc.layers.push_back(std::move(layer));
    ASSERT_TRUE(export_document(doc, file, ExportOptions{}).ok()) << file;
}

}  // namespace orvane::test
