#pragma once

// The About window: the product information and the version over a slowly
// turning ring of stars whose blur swells and fades; the block of text slides
// up into view each time the window is shown.

#include <QDialog>
#include <memory>

#include "about/bundle_version.h"

namespace Ui {
class TAboutBox;
}
class FloatAnimation;
class GaussianBlurEffect;

// Created hidden once at start-up and kept until the application ends: show it
// with exec(); closing hides it. The picture turns from creation on.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // `read_version` gives the version the window shows; when it gives the empty
  // text the window shows product_version, when it throws "0.0.0.0".
  explicit TAboutBox(QWidget* parent = nullptr, VersionProvider read_version = bundle_version);
  ~TAboutBox() override;

  // Ends a showing, by the Close button, the title bar or Escape: switches the
  // blur and the animations off, then hides the window.
  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void set_frame();
  void create_picture();
  void create_text_block();

  void FormCreate();
  void FormActivate();
  void FormClose();
  void CloseButtonClick();

  QString version_text() const;

  std::unique_ptr<Ui::TAboutBox> ui;
  VersionProvider read_version_;
  GaussianBlurEffect* GaussianBlurEffect1 = nullptr;
  FloatAnimation* FloatAnimation1 = nullptr;  // turns the picture
  FloatAnimation* FloatAnimation2 = nullptr;  // swells and fades the blur
  FloatAnimation* FloatAnimation3 = nullptr;  // slides the block of text up
};
