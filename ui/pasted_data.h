#pragma once

// What a paste may put into a text view of the program.

class QMimeData;

// Whether data offers anything at all. Qt 6.4's text views crash when they
// paste data of no format, which is what X11 hands over while no program
// owns the clipboard or the selection, and Wayland while nothing is offered:
// every text view of the program refuses such data before Qt sees it.
bool offers_any_format(const QMimeData* data);
