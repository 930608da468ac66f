#pragma once

// The help document "vorlix.htm" beside the program.

#include <QString>

// The path by which the program was started, up to and including its last "/";
// empty when that path holds no "/". Set once during start-up, before the event
// loop runs.
extern QString app_folder;

// Opens the help document in app_folder with the desktop's opener, or tells
// the user, with the document's path, that it cannot be found or that the
// opener is missing or failed.
void show_help_file();

// The folder part of path, up to and including its last "/"; empty when path
// holds no "/", so that a program started as "vorlix" looks in the current
// folder.
QString folder_part(const QString& path);

// True when something that is not a folder exists at path; a symbolic link
// counts by its target.
bool help_document_present(const QString& path);

// The program that opens documents: the desktop's opener unless a test puts a
// recording one in its place.
void set_document_opener(const QString& program);
