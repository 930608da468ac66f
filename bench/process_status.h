#pragma once

// The memory figures of this process as the kernel keeps them.

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status such as "VmRSS:" or "VmHWM:", in KiB; 0 when
// it cannot be read.
inline long status_kib(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').front().toLong();
  }
  return 0;
}
