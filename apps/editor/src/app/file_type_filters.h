#pragma once
// The file types a file dialog offers: each filter a label and the extensions it lists,
// the dialog listing only files of the chosen one. The sets each caller offers live here
// once, beside the extensions every open dialog shares.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct FileTypeFilter {
    std::string label;                    // English; the dialog translates it
    std::vector<std::string> extensions;  // lower case, no dot
};

// The formats the open dialogs offer: the layered and flat ones, then the camera-raw
// extensions when the camera-raw library is there.
std::vector<std::string> openable_file_extensions();

// Open: "All Formats", then each format family, then "Camera Raw" when it opens.
std::vector<FileTypeFilter> open_document_filters();
// One "All Formats" filter: Place, Open as Smart Object, a smart object's new contents.
std::vector<FileTypeFilter> all_formats_filter();
// Save As: "Orvane", "Photoshop", "PNG", "JPEG", "TIFF", "WebP".
std::vector<FileTypeFilter> save_document_filters();
// A smart object's contents written out: "Photoshop" (psb, psd) first.
std::vector<FileTypeFilter> smart_object_save_filters();
// A data set for the Variables: "CSV", of csv and txt files.
std::vector<FileTypeFilter> data_set_filters();
// One filter per format, labelled with the format in capitals ("PNG", "JPG").
std::vector<FileTypeFilter> format_filters(const std::vector<std::string>& formats);
// The one filter of a dialog that reads or writes a single kind of file.
std::vector<FileTypeFilter> one_file_type(std::string label, std::vector<std::string> extensions);

// Whether a file of this name is of one of the filter's extensions (case ignored); a
// filter without extensions takes every file.
bool file_type_takes(const FileTypeFilter& filter, std::string_view file_name);
// `name` with its extension replaced by the filter's first one (added when it has none);
// unchanged for a filter without extensions or an empty name.
std::string name_for_file_type(std::string_view name, const FileTypeFilter& filter);

}  // namespace orvane
