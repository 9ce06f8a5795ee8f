#include "simulator/standard/StandardBehaviours.h"

namespace vantrel::sim {

Behaviours standardBehaviours()
{
    Behaviours behaviours;
    // The program transfer: for now every device acknowledges its requests
    // (AcknowledgingProgramHandler, the default).
    // The boot loader: for now the default, which answers nothing.
    return behaviours;
}

} // namespace vantrel::sim
