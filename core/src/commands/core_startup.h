#pragma once
// The core's one start-up: every table filled once and the late-bound services set.
#include "model/core_services.h"

namespace orvane {

// Sets the services and fills the tables: the operation families (layer styles last),
// the document commands and the file formats (install_core_file_services). Call it
// before any thread uses the core; a later call does nothing, services included.
void start_core(CoreServices services);

}  // namespace orvane
