/*
 * Reads the recorded version from the macOS bundle or from the VORLIX_VERSION macro, with an
 * absent entry giving the empty text.
 */
#include "about/bundle_version.h"

#include <stdexcept>

#ifdef Q_OS_MACOS
#include <CoreFoundation/CoreFoundation.h>

QString bundle_version() {
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (bundle == nullptr) throw std::runtime_error("the program has no main bundle");
  // Core Foundation's Get rule applies: the bundle keeps ownership, so the entry is not released
  // here.
  CFTypeRef entry = CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("CFBundleVersion"));
  if (entry == nullptr) return {};
  if (CFGetTypeID(entry) != CFStringGetTypeID())
    throw std::runtime_error("the bundle version is not a string");
  return QString::fromCFString(static_cast<CFStringRef>(entry));
}

#else

QString bundle_version() {
#ifdef VORLIX_VERSION
  return QStringLiteral(VORLIX_VERSION);
#else
  return {};
#endif
}

#endif
