#include "platform/Label.h"

#include "platform/Engine.h"

namespace platform {

float& Label::textScale() { return Engine::current().display().textScale; }

}  // namespace platform
