#pragma once

// A push button with a picture at its left end and its caption aligned to
// its right end. The picture is part of the button's face, so a click on it
// is a click on the button.

#include <QPushButton>
#include <QSvgRenderer>

class PictureButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QString picture READ picture WRITE set_picture)

 public:
  explicit PictureButton(QWidget* parent = nullptr);

  // A resource path of an SVG picture, drawn 26 x 26 at 7, 2.
  QString picture() const { return picture_; }
  void set_picture(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString picture_;
  QSvgRenderer renderer_;
};
