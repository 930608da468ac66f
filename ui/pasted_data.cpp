/*
 * Tells empty paste data, null included, from usable data.
 */
#include "ui/pasted_data.h"

#include <QMimeData>

bool offers_any_format(const QMimeData* data) {
  // The null test must stay first: formats() dereferences data.
  return data != nullptr && !data->formats().isEmpty();
}
