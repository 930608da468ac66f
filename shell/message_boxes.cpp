#include "shell/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace {

// Qt centres a message box on its parent; these stand in the middle of the
// screen. The box knows its final size only once it is shown.
class CentredMessageBox : public QMessageBox {
 public:
  CentredMessageBox(Icon icon, const QString& title, const QString& text)
      : QMessageBox(icon, title, text, QMessageBox::Ok, QApplication::activeWindow()) {
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
    // The texts carry what the user typed and folder names: never markup.
    setTextFormat(Qt::PlainText);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter((screen() ? screen() : QGuiApplication::primaryScreen())->geometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

QString visible_text(QString text) {
  for (QChar& c : text) {
    if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
    if (c.unicode() == 0x7F) c = QChar(0x2421);
  }
  return text;
}

void mymessage(const QString& text, const QString& detail) {
  CentredMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                        visible_text(text) + QStringLiteral("\r\n") + visible_text(detail));
  box.exec();
}

void show_error_box(const QString& text) {
  CentredMessageBox box(QMessageBox::NoIcon, QString(), visible_text(text));
  box.exec();
}
