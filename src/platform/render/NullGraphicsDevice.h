#pragma once
// The headless device: draws nothing, keeps a real device's bookkeeping (live
// handles, draw calls) so that tests and the headless backend see the same
// counts. Main thread only.
#include <memory>

#include "platform/render/GraphicsDevice.h"

namespace eng {

std::unique_ptr<GraphicsDevice> CreateNullGraphicsDevice();

}  // namespace eng
