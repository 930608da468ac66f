#pragma once

// The program's two modal message boxes, both centred on the screen with one
// OK button that is their default and their escape button.

#include <QString>

// The information dialog: "Information" as its title, the information icon,
// and text and detail on two lines.
void mymessage(const QString& text, const QString& detail);

// The error box: no icon, an empty title, and the text.
void show_error_box(const QString& text);
