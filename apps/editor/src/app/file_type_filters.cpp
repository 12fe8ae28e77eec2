/*
 * Builds the label and extension lists that file dialogs show, and matches or rewrites file names
 * against one of them. The open lists share one fixed table of extensions; the camera-raw ones
 * join it only when libraw_available() answers true, the same test that adds the separate "Camera
 * Raw" entry. Each list is built afresh on every call, with no state kept between calls. Both name
 * functions go by the last dot and count a leading dot as part of the name.
 */
#include "app/file_type_filters.h"

#include <algorithm>
#include <utility>

#include "io/flat/raster_open.h"
#include "io/raw/camera_raw.h"
#include "update/ascii_case.h"

namespace orvane {

namespace {

constexpr const char* kOpenable[] = {"orvane", "psd", "psb", "png", "jpg", "jpeg",
                                     "tif",    "tiff", "webp", "bmp", "gif", "tga"};

std::vector<std::string> camera_raw_list() {
    std::vector<std::string> out;
    for (const char* ext : camera_raw_extensions()) out.emplace_back(ext);
    return out;
}

// The text after the name's last dot; none for a name without one or only a leading one.
std::string_view extension_of(std::string_view name) {
    // A name that ends in a dot, such as "scan.", also gives an empty text.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

std::vector<std::string> openable_file_extensions() {
    std::vector<std::string> out(std::begin(kOpenable), std::end(kOpenable));
    if (libraw_available())
        for (std::string& ext : camera_raw_list()) out.push_back(std::move(ext));
    return out;
}

std::vector<FileTypeFilter> all_formats_filter() { return {{"All Formats", openable_file_extensions()}}; }

std::vector<FileTypeFilter> open_document_filters() {
    std::vector<FileTypeFilter> out = all_formats_filter();
    out.insert(out.end(), {{"Orvane", {"orvane"}},
                           {"Photoshop", {"psd", "psb"}},
                           {"PNG", {"png"}},
                           {"JPEG", {"jpg", "jpeg"}},
                           {"TIFF", {"tif", "tiff"}},
                           {"WebP", {"webp"}}});
    if (libraw_available()) out.push_back({"Camera Raw", camera_raw_list()});
    return out;
}

std::vector<FileTypeFilter> save_document_filters() {
    return {{"Orvane", {"orvane"}}, {"Photoshop", {"psd"}}, {"PNG", {"png"}},
            {"JPEG", {"jpg"}},      {"TIFF", {"tif"}},      {"WebP", {"webp"}}};
}

std::vector<FileTypeFilter> smart_object_save_filters() {
    // Order matters inside a filter: name_for_file_type appends the first extension, so a name
    // given the Photoshop type here ends in ".psb".
    return {{"Photoshop", {"psb", "psd"}}, {"Orvane", {"orvane"}}, {"PNG", {"png"}}, {"JPEG", {"jpg"}},
            {"TIFF", {"tif"}}};
}

std::vector<FileTypeFilter> data_set_filters() { return {{"CSV", {"csv", "txt"}}}; }

std::vector<FileTypeFilter> format_filters(const std::vector<std::string>& formats) {
    std::vector<FileTypeFilter> out;
    for (const std::string& format : formats) {
        // The capitals go into a copy, so the extension itself keeps the spelling it came with.
        std::string label = format;
        for (char& c : label) c = ascii_upper(c);
        out.push_back({std::move(label), {format}});
    }
    return out;
}

std::vector<FileTypeFilter> one_file_type(std::string label, std::vector<std::string> extensions) {
    return {{std::move(label), std::move(extensions)}};
}

bool file_type_takes(const FileTypeFilter& filter, std::string_view file_name) {
    if (filter.extensions.empty()) return true;
    const std::string_view ext = extension_of(file_name);
    // A name without an extension fits no filter that lists some.
    return !ext.empty() && std::any_of(filter.extensions.begin(), filter.extensions.end(),
                                       [&](const std::string& e) { return equal_ignoring_ascii_case(e, ext); });
}

std::string name_for_file_type(std::string_view name, const FileTypeFilter& filter) {
    if (filter.extensions.empty() || name.empty()) return std::string(name);
    const size_t dot = name.rfind('.');
    // Only the last part is replaced: with the PNG filter "a.b.jpg" becomes "a.b.png", while
    // ".jpg" is all stem and becomes ".jpg.png".
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    return std::string(stem) + "." + filter.extensions.front();
}

}  // namespace orvane
