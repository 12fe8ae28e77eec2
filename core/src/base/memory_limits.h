#pragma once
// How much memory this process may use: the least of the machine's physical memory, the
// memory limit of its control group and its address-space and data limits; and the error
// of an operation that found too little.
#include <cstdint>
#include <string>

#include "base/core_error.h"

namespace orvane {

uint64_t usable_memory_bytes();

// What one open of a document, or one edit, may claim of it: half, the rest left for the
// views, the undo history and the work on the document.
uint64_t document_memory_budget();

// What a file operation that ran out of memory reports instead of ending the process
// ("not enough memory to read or write the file").
CoreError not_enough_memory_error();

// "1.5 GiB", "640 MiB": a size for messages, one decimal, binary units.
std::string memory_size_text(uint64_t bytes);

// The refusal of a document that would need more memory than it may use: "not enough
// memory to open this document: its contents need 13.6 GiB, and at most 2.0 GiB may be
// used for them".
std::string document_memory_refusal(uint64_t need, uint64_t limit);
// The same refusal of an edit whose new pixels would need more: "not enough memory for
// this edit: its contents need 5.0 GiB, and at most 3.8 GiB may be used for them".
std::string edit_memory_refusal(uint64_t need, uint64_t limit);

// A file's size for messages: "76 bytes", "26.4 KiB", then as memory_size_text.
std::string byte_size_text(uint64_t bytes);

}  // namespace orvane
