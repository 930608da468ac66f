#pragma once

// The language of the window's texts, beyond what tr() translates: the forms
// of the texts that depend on a count ("in 1 generation", "in 51
// generations"), and the locale that joins lists ("3, 9 and 20").

#include <QLocale>

// Installs the English forms into the running application; further calls do
// nothing. The source texts are written once, with %n, for every language,
// and English takes its forms from a translation of its own, as every other
// language does.
void install_plural_forms();

// The locale of the language the texts are translated into: lists in a
// sentence are joined in the sentence's language, whatever the user's locale
// for numbers. English when no translation says otherwise.
QLocale text_locale();
