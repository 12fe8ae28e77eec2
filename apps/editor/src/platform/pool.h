#pragma once
#include <string>

namespace orvane {
// Builds the process-wide parallel pool with its default worker count, naming each
// worker "orvane-pool-N" so that logs and crash reports can tell them apart.
void start_parallel_pool();
// The name of the pool's worker `index`, counted from 0 in the order the workers start.
std::string pool_thread_name(unsigned index);
}  // namespace orvane
