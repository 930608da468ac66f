/*
 * Registers an accessibility factory, once per process, that gives a one-pixel widget the
 * notification role; say() then renames and shows that widget for each message.
 */
#include "ui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* announcer_interface(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("Announcer") || object == nullptr || !object->isWidgetType())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  static const bool interface_known = [] {
    QAccessible::installFactory(announcer_interface);
    return true;
  }();
  Q_UNUSED(interface_known);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 1, 1);
  hide();
}

void Announcer::say(const QString& message) {
  // Without this a second message would raise no show event, since show() does nothing on a widget
  // already visible.
  hide();
  setAccessibleName(message);
  show();
}

void Announcer::paintEvent(QPaintEvent*) {}
