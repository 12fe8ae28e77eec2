#pragma once
// The programs this build made and the source tree, for the tests that start them or read
// files kept beside them. The paths are compiled into program_paths.cpp alone, so no other
// test file's compile command names a folder of this build or clone, and a build in another
// clone finds those files in ccache.

namespace orvane::test {

const char* editor_program();             // the editor
const char* next_build_editor_program();  // the same editor stamped as the next release
const char* source_tree();                // the project's source folder
const char* core_driver_program();        // the core driver (core/tests/driver)

}  // namespace orvane::test
