/*
 * Returns the driver's path, which the build supplies as the macro ORVANE_CORE_DRIVER.
 */
#include "support/driver_program.h"

namespace orvane::test {

const char* core_driver_program() { return ORVANE_CORE_DRIVER; }

}  // namespace orvane::test
