/*
 * Keeps one listener for the whole process and calls it directly from each mark, so it runs on the
 * marking thread.
 */
#include "platform/Spans.h"

namespace platform::spans {
namespace {
Listener listener_ = nullptr;
void* context_ = nullptr;
}  // namespace

void listen(Listener listener, void* context) {
  listener_ = listener;
  context_ = context;
}

void start(const char* name) {
  if (listener_) listener_(context_, name, true);
}

void end(const char* name) {
  if (listener_) listener_(context_, name, false);
}

}  // namespace platform::spans
