#include "simulator/standard/StandardBehaviours.h"

#include "simulator/bootloader/SimulatedBootLoader.h"

namespace vantrel::sim {

Behaviours standardBehaviours()
{
    Behaviours behaviours;
    // The program transfer: for now every device acknowledges its requests
    // (AcknowledgingProgramHandler, the default).
    behaviours.bootLoader = [] { return std::make_unique<SimulatedBootLoader>(); };
    return behaviours;
}

} // namespace vantrel::sim
