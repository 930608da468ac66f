/*
 * Loads the English plural forms into the application once, and reads the locale of the texts from
 * the translation in use.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QTranslator>

void install_plural_forms() {
  QCoreApplication* application = QCoreApplication::instance();
  Q_ASSERT(application != nullptr);
  const QString name = QStringLiteral("plural_forms");
  // The named child marks an earlier call, so the forms are not loaded or installed twice.
  if (application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* forms = new QTranslator(application);
  forms->setObjectName(name);
  const bool loaded = forms->load(QStringLiteral(":/i18n/ui_en.qm"));
  Q_ASSERT(loaded);
  if (loaded) QCoreApplication::installTranslator(forms);
}

QLocale text_locale() {
  return QLocale(QCoreApplication::translate(
      "language", "en_GB", "the name of the language of this translation, as QLocale reads it"));
}
