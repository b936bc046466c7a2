#include "chartfiles/gui/SplashDirName.h"

#include "foundation/gui/FormChildren.h"
#include "platform/WindowMessages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TSplashDirName::TSplashDirName(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashDirName"));
  setFixedSize(386, 86);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE3, 0xDF, 0xCA));
  setPalette(pal);
  Panel1 = NewFormChild<QLabel>(this, "Panel1", 0, 0, 386, 50);
  Panel1->setAutoFillBackground(true);
  QPalette p1 = Panel1->palette();
  p1.setColor(QPalette::Window, QColor(0xCB, 0xE1, 0xE2));
  p1.setColor(QPalette::WindowText, QColor(0x40, 0x56, 0x66));
  Panel1->setPalette(p1);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setCursor(Qt::PointingHandCursor);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(10);
  Panel1->setFont(f);
  // A long path is shown from its end, which names the folder.
  Panel1->setTextFormat(Qt::PlainText);
  ProgressBar1 = NewFormChild<QProgressBar>(this, "ProgressBar1", 8, 56, 361, 17);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->geometry();
    move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
  }
}

qint64 TSplashDirName::HandleMessage(const TMessage& message) {
  if (message.id != WM_SCANFOLDERNAME) return 0;
  const QString text = message.l.toString();
  Panel1->setText(Panel1->fontMetrics().elidedText(text, Qt::ElideLeft, Panel1->width() - 8));
  ++count_;
  if (count_ % 10 == 0) {
    int v = ProgressBar1->value() + 1;
    if (v >= 100) v = 0;
    ProgressBar1->setValue(v);
  }
  Panel1->repaint();
  ProgressBar1->repaint();
  return 1;
}

namespace {

class TShownSplash : public TScanSplash {
public:
  TShownSplash() : splash_(new TSplashDirName) {
    splash_->show();
    splash_->repaint();
  }
  ~TShownSplash() override { delete splash_; }
  TWindowId Window() const override { return splash_->WindowId(); }
  void Hide() override { splash_->hide(); }

private:
  TSplashDirName* splash_;
};

}  // namespace

void InstallScanSplash() {
  InstallScanSplashFactory([] { return std::make_unique<TShownSplash>(); });
}
