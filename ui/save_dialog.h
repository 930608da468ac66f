#pragma once

// The question where to save a file, shared by the windows that save one.

#include <QString>

class QWidget;

// Asks with Qt's save dialog titled title, offering the files filter names
// and proposing suggestion (a file name, with or without its folder). A name
// typed without a suffix gets default_suffix ("png", no dot) inside the
// dialog, so that the dialog asks before replacing the file that will really
// be written. Returns the chosen path, or the empty text when cancelled.
QString ask_save_path(QWidget* parent, const QString& title, const QString& filter,
                      const QString& default_suffix, const QString& suggestion);
