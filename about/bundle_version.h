#pragma once

// Where the About window reads the program's version from.

#include <QString>
#include <functional>

// Returns the program's version; the empty text when none is recorded; throws
// std::exception when the version cannot be read.
using VersionProvider = std::function<QString()>;

// The recorded version of this program. On macOS the "CFBundleVersion" entry of
// the application bundle; elsewhere the version the build stamped into the
// program. Empty when there is no such entry; throws std::runtime_error when
// the entry cannot be read.
QString bundle_version();
