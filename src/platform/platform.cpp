/*
 * Keeps the process-wide platform pointer, borrowed and never deleted here, null until
 * set_current().
 */
#include "platform.h"

#include <cassert>

namespace platform {
namespace {
Platform* g_current = nullptr;
}

Platform& current() {
  assert(g_current != nullptr);
  return *g_current;
}

void set_current(Platform* platform) {
  g_current = platform;
}

}  // namespace platform
