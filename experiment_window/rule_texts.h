#pragma once

// The experiment rules' errors in the Experiments window's words.

#include <QString>

#include "experiment/rules.h"

// "Field: text": the window's name of the field that error concerns and the
// rule's text, translated, with its values filled in.
QString rule_message(const RuleError& error);
