#include "base/work_progress.h"

namespace orvane {
namespace {

thread_local WorkProgress* named_meter = nullptr;

}  // namespace

ProgressScope::ProgressScope(WorkProgress* meter) : outer_(named_meter) { named_meter = meter; }

ProgressScope::~ProgressScope() { named_meter = outer_; }

WorkProgress* named_progress() { return named_meter; }

}  // namespace orvane
