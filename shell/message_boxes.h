#pragma once

// The program's two modal message boxes, both centred on the screen with one
// OK button that is their default and their escape button. Each belongs to
// the active window, so that the window manager keeps them together.

#include <QString>

// text with each control character (U+0000 to U+001F, U+007F) replaced by its
// picture (U+2400 to U+2421), so that it shows, and so does the text after it.
QString visible_text(QString text);

// The information dialog: "Information" as its title, the information icon,
// and text and detail on two lines.
void mymessage(const QString& text, const QString& detail);

// The error box: no icon, an empty title, and the text.
void show_error_box(const QString& text);
