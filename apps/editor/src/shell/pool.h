#pragma once
namespace orvane {
// Builds the process-wide parallel pool with its default worker count, naming each
// worker "orvane-pool-N" so that logs and crash reports can tell them apart.
void start_parallel_pool();
}  // namespace orvane
