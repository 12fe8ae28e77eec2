/*
 * Holds one named flag per thread, which each new check copies.
 */
#include "base/cancel_flag.h"

namespace orvane {
namespace {

thread_local const std::atomic<bool>* named_flag = nullptr;

}  // namespace

CancelScope::CancelScope(const std::atomic<bool>& flag) : outer_(named_flag) { named_flag = &flag; }

// Nested scopes must end in reverse order.
CancelScope::~CancelScope() { named_flag = outer_; }

CancelCheck::CancelCheck() : flag_(named_flag) {}

}  // namespace orvane
