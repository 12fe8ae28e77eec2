// Every io test starts as the program does, with the format table filled; a test that
// needs another table clears it first.
#include <gtest/gtest.h>

#include "io/core_file_services.h"

namespace orvane {
namespace {

class FileFormatsInstalled : public ::testing::Environment {
public:
    void SetUp() override { install_core_file_services(); }
};

[[maybe_unused]] ::testing::Environment* const kInstalled =
    ::testing::AddGlobalTestEnvironment(new FileFormatsInstalled);

}  // namespace
}  // namespace orvane
