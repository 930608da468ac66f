#pragma once

// What a screen reader is told: turns Qt's accessibility on, as a screen
// reader's arrival does, also on the offscreen platform, and keeps every event
// the windows send from then on, with the name its object had when it came.

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QPointer>
#include <vector>

struct AccessibilityEvent {
  QAccessible::Event type = QAccessible::InvalidEvent;
  QPointer<QObject> object;
  QString name;  // the object's accessible name when the event came
};

class AccessibilityEvents {
 public:
  AccessibilityEvents() {
    events().clear();
    QAccessible::installUpdateHandler(&record);
    platform().setActive(true);
  }
  ~AccessibilityEvents() {
    platform().setActive(false);
    QAccessible::installUpdateHandler(nullptr);
  }
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  // The names of the objects of `type` events whose object is `object`.
  static QStringList names(QAccessible::Event type, const QObject* object) {
    QStringList found;
    for (const AccessibilityEvent& event : events())
      if (event.type == type && event.object == object) found.append(event.name);
    return found;
  }

  static std::vector<AccessibilityEvent>& events() {
    static std::vector<AccessibilityEvent> all;
    return all;
  }

 private:
  static QPlatformAccessibility& platform() {
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    Q_ASSERT(platform != nullptr);
    return *platform;
  }
  static void record(QAccessibleEvent* event) {
    QAccessibleInterface* interface = event->accessibleInterface();
    events().push_back({event->type(), event->object(),
                        interface ? interface->text(QAccessible::Name) : QString()});
  }
};
