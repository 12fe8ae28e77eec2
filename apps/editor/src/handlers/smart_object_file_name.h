#pragma once
// The file name a smart object's Export Contents and Convert to Linked propose: the
// layer's name made fit for a file name, then ".psb".
#include <string>
#include <string_view>

namespace orvane {

// Every character a file name cannot hold (/ \ : * ? " < > | and NUL) becomes "_", and so
// does a leading "." (no hidden file); an empty name is "_".
std::string proposed_smart_object_file_name(std::string_view layer_name);

}  // namespace orvane
