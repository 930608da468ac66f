#pragma once

// A push button with a picture at its left end and its caption aligned to
// its right end. The picture is part of the button's face, so a click on it
// is a click on the button. The picture is drawn in the colour of the
// button's text, so that it stays visible on a dark palette, and the caption
// never reaches over the picture: one too wide for the room beside it is
// drawn smaller.

#include <QPushButton>
#include <QSvgRenderer>

#include "ui/zoomable.h"

class PictureButton : public QPushButton, public Zoomable {
  Q_OBJECT
  Q_PROPERTY(QString picture READ picture WRITE set_picture)

 public:
  explicit PictureButton(QWidget* parent = nullptr);

  // A resource path of an SVG picture, drawn 26 x 26 at 7, 2 at zoom 1.
  QString picture() const { return picture_; }
  void set_picture(const QString& path);

  // The picture, its place and the caption's margins at zoom.
  void set_zoom(qreal zoom) override;
  QRect picture_rect() const;

  // Where the caption may stand: right of the picture, clear of the right
  // end.
  QRect caption_room() const;

  // The button's font, made smaller while the caption is wider than its room.
  QFont caption_font() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QPixmap& tinted_picture(const QColor& colour, qreal device_pixel_ratio);

  QString picture_;
  QSvgRenderer renderer_;
  QPixmap tinted_;  // the picture as last drawn, in tinted_colour_
  QRgb tinted_colour_ = 0;
  qreal zoom_ = 1;
};
