#pragma once
// The user's request to stop the program: Ctrl-C, a closed terminal, or the
// system asking it to end.

namespace quillon {

// From then on `stop` is called on each request, on whatever thread the system
// uses; it must only store to atomics. The program then ends in its own time.
void CallOnInterrupt(void (*stop)());

}  // namespace quillon
