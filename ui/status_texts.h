#pragma once

// The sentences of the status line, in the language of the window's texts.

#include <QString>

#include "evolution/IMainView.h"

// What the report tells, as one sentence: "Generation 12: 17 of 28 letters
// match.", "Reached the phrase in 51 generations." and so on.
QString status_text(const RunReport& report);

// What the status line shows before any run control acted.
QString ready_text();
