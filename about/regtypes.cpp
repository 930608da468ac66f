/*
 * Holds the fixed texts of the About window; product_version needs VORLIX_VERSION defined as a
 * string literal.
 */
#include "about/regtypes.h"

const QString product_name = QStringLiteral("Vorlix");
const QString publisher_line = QStringLiteral("Vorlix Project");
const QString notice_line = QStringLiteral("\u00A9 2026 Vorlix Project");
const QString product_version = QStringLiteral(VORLIX_VERSION);
const QString web_address = QStringLiteral("vorlix.example.org");
