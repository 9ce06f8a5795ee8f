#include "simulator/standard/StandardBehaviours.h"

#include "simulator/bootloader/SimulatedBootLoader.h"
#include "simulator/program/SimulatedProgram.h"

namespace vantrel::sim {

Behaviours standardBehaviours()
{
    Behaviours behaviours;
    behaviours.programHandler = [] { return std::make_unique<SimulatedProgram>(); };
    behaviours.bootLoader = [] { return std::make_unique<SimulatedBootLoader>(); };
    return behaviours;
}

} // namespace vantrel::sim
