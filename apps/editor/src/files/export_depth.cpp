/*
 * Replaces only a bit depth of 0; a depth already chosen passes through unchanged.
 */
#include "files/export_depth.h"

namespace orvane {

ExportOptions keeping_document_depth(ExportOptions options, const Document& doc) {
    if (options.bit_depth == 0) options.bit_depth = doc.bit_depth >= 16 ? 16 : 8;
    return options;
}

}  // namespace orvane
