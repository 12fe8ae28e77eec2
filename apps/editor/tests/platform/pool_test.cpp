// The pool's worker names.
#include <gtest/gtest.h>

#include "platform/pool.h"

namespace orvane {
namespace {

TEST(PoolThreadName, CountsFromZero) {
    EXPECT_EQ(pool_thread_name(0), "orvane-pool-0");
    EXPECT_EQ(pool_thread_name(12), "orvane-pool-12");
}

}  // namespace
}  // namespace orvane
