#pragma once

// The evolution simulation as a whole: the phrase model, the random draws, the
// breeding kernel, the run state, the engine, long work that keeps the window
// live, the settings and the run controls.

#include "evolution/breeding.h"
#include "evolution/engine.h"
#include "evolution/live_work.h"
#include "evolution/phrase.h"
#include "evolution/random.h"
#include "evolution/run_control.h"
#include "evolution/run_state.h"
#include "evolution/settings.h"
