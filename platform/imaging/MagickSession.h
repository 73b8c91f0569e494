#pragma once
// GraphicsMagick wants one initialisation per process before any other call; every
// entry point of this layer that touches it, or the quantiser, calls EnsureMagick first.

namespace imaging {

void EnsureMagick();

}  // namespace imaging
