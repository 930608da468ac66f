#pragma once

// The product information shown in the About window.

#include <QString>

extern const QString product_name;     // "Vorlix"
extern const QString publisher_line;   // the publisher's credit line
extern const QString notice_line;      // the legal notice: year and rights holder
extern const QString product_version;  // shown when the bundle states no version
extern const QString web_address;      // the publisher's web address, as plain text
