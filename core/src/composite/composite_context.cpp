/*
 * Keeps one context per thread, default-built on that thread's first call.
 */
#include "composite/composite_context.h"

namespace orvane {

CompositeContext& composite_context() {
    thread_local CompositeContext context;
    return context;
}

}  // namespace orvane
