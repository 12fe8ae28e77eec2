#pragma once
// The entries of the dialogs' combo boxes that list file types, filters and custom
// workspaces: drawn inside an open combo box, one selectable entry per choice, the
// current one marked; a pick writes its value. Each returns true when picked this frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The output file types, each list in its own order (the value is the position).
inline constexpr std::array<std::string_view, 5> kImageProcessorFileTypes = {"JPEG", "PNG", "TIFF", "WebP", "PSD"};
inline constexpr std::array<std::string_view, 5> kBatchFileTypes = {"PNG", "JPEG", "TIFF", "WebP", "PSD"};
inline constexpr std::array<std::string_view, 4> kLayersToFilesTypes = {"PNG", "JPEG", "TIFF", "WebP"};

bool image_processor_file_type_list(uint64_t& index);
bool batch_file_type_list(uint64_t& index);
bool layers_to_files_type_list(uint64_t& index);

// An operation's name in lists: its translated title without a trailing "…", or the id
// itself when no operation has it.
std::string op_display_name(std::string_view id);

// One entry per id, by its display name, in the order given.
bool operation_choice_list(const std::vector<std::string>& ids, std::string& current);

// The names as they are (values 0 … n−1), then `all_label` (value n).
bool workspace_choice_list(const std::vector<std::string>& names, std::string_view all_label, uint64_t& index);

}  // namespace orvane
