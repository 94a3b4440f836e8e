// The program's print state.
#include "batch/PrintState.h"

namespace qvw {

PrintState& printState()
{
    static PrintState state;
    return state;
}

} // namespace qvw
