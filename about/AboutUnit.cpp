#include "about/AboutUnit.h"

#include <QEvent>
#include <cassert>
#include <exception>

#include "about/about_elements.h"
#include "about/float_animation.h"
#include "about/regtypes.h"
#include "ui_AboutBox.h"

TAboutBox::TAboutBox(QWidget* parent, VersionProvider read_version)
    : QDialog(parent),
      ui(std::make_unique<Ui::TAboutBox>()),
      read_version_(std::move(read_version)) {
  ui->setupUi(this);
  set_frame();
  create_picture();
  create_text_block();
  connect(ui->CloseButton, &QPushButton::clicked, this, &TAboutBox::CloseButtonClick);
  FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::set_frame() {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // Never moved by the program, a dialog opens centred on its parent each
  // time it is shown, kept within the screen.
}

void TAboutBox::create_picture() {
  [[maybe_unused]] const bool loaded =
      ui->ImageControl1->set_picture(QStringLiteral(":/about_stars.svg"));
  assert(loaded);
  GaussianBlurEffect1 = new GaussianBlurEffect(ui->ImageControl1);
  GaussianBlurEffect1->setObjectName(QStringLiteral("GaussianBlurEffect1"));
  GaussianBlurEffect1->set_amount(1);
  GaussianBlurEffect1->setEnabled(false);
  ui->ImageControl1->setGraphicsEffect(GaussianBlurEffect1);

  FloatAnimation1 =
      new FloatAnimation(ui->ImageControl1, "angle",
                         {0, 360, 12000, QEasingCurve::Linear, FloatAnimation::Repeat::loop});
  FloatAnimation1->setObjectName(QStringLiteral("FloatAnimation1"));
  FloatAnimation2 = new FloatAnimation(
      GaussianBlurEffect1, "amount",
      {0, 3, 4000, QEasingCurve::InSine, FloatAnimation::Repeat::back_and_forth});
  FloatAnimation2->setObjectName(QStringLiteral("FloatAnimation2"));
  FloatAnimation1->switch_on();
}

void TAboutBox::create_text_block() {
  ui->Layout2->hold_children();
  FloatAnimation3 = new FloatAnimation(
      ui->Layout2, "box_top", {280, 50, 4000, QEasingCurve::Linear, FloatAnimation::Repeat::once});
  FloatAnimation3->setObjectName(QStringLiteral("FloatAnimation3"));
}

void TAboutBox::FormCreate() {
  ui->Layout2->set_box_top(280);  // below the lower edge at 273: out of sight
  ui->Label1->setText(product_name);
  ui->Label2->setText(publisher_line);
  ui->Label3->setText(notice_line);
  // Two blanks between the abbreviation and the number.
  ui->Label4->setText(QStringLiteral("Ver. ") + QStringLiteral(" ") + version_text());
  ui->Label6->setText(web_address);
  ui->Label7->setText(QString());
}

QString TAboutBox::version_text() const {
  QString version;
  try {
    version = read_version_();
  } catch (const std::exception&) {
    return QStringLiteral("0.0.0.0");
  }
  return version.isEmpty() ? product_version : version;
}

void TAboutBox::FormActivate() {
  GaussianBlurEffect1->setEnabled(true);
  FloatAnimation1->switch_on();
  FloatAnimation2->switch_on();
  FloatAnimation3->switch_on();
}

void TAboutBox::FormClose() {
  GaussianBlurEffect1->setEnabled(false);
  FloatAnimation1->switch_off();
  FloatAnimation2->switch_off();
  FloatAnimation3->switch_off();
}

void TAboutBox::CloseButtonClick() {
  close();
}

void TAboutBox::done(int result) {
  FormClose();
  QDialog::done(result);
}

bool TAboutBox::event(QEvent* event) {
  // An activation queued before the window was closed must not start it again.
  if (event->type() == QEvent::WindowActivate && isVisible()) FormActivate();
  return QDialog::event(event);
}

// Not every window system activates a window it shows; the first showing
// starts everything anyway, and activating it afterwards changes nothing.
void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}
