#pragma once

// The behaviours that vantrel-devsim gives every device: the program
// transfer and the boot loader. Areas that implement one of them install it
// here (and link its library in this folder's CMakeLists.txt), so the
// program and the end-to-end tests get it at once.

#include "simulator/device/Behaviours.h"

namespace vantrel::sim {

[[nodiscard]] Behaviours standardBehaviours();

} // namespace vantrel::sim
