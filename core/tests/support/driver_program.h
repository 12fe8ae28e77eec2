#pragma once
// The core driver this build made (tests/driver), for the tests that run editing steps in it.
// Its path is compiled into driver_program.cpp alone, so no other test file's compile command
// names a folder of this build, and a build in another clone finds those files in ccache.

namespace orvane::test {

const char* core_driver_program();

}  // namespace orvane::test
