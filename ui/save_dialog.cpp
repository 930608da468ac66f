/*
 * Runs a modal save dialog and turns its outcome into one path, where an empty text stands for no
 * choice.
 */
#include "ui/save_dialog.h"

#include <QFileDialog>

QString ask_save_path(QWidget* parent, const QString& title, const QString& filter,
                      const QString& default_suffix, const QString& suggestion) {
  QFileDialog dialog(parent, title, suggestion, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(default_suffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
