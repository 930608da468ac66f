#pragma once

// The application's style with every length it measures scaled by a zoom:
// frames, scroll bars, the slider's handle, the tabs' overlaps.

#include <QProxyStyle>

class ZoomedStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit ZoomedStyle(qreal zoom);

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

 private:
  qreal zoom_;
};
