#pragma once

// The keyboard and the scale controls hold the engine's scale record by value. It lives with the DSP,
// which the editor may not include directly, so the editor reaches it through this header.
#include "engine/dsp/ZARScaleNotes.h"
