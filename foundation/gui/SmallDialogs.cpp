#include "foundation/gui/SmallDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/MessagesDlg.h"

namespace {

QLabel* BackgroundImage(QWidget* form) {
  auto* image = new QLabel(form);
  image->setObjectName("Image1");
  image->setGeometry(form->rect());
  image->setScaledContents(true);
  image->lower();
  LoadFormBackground(image);
  return image;
}

void CentreOnScreen(QWidget* w) {
  if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}

void CentreOnMainForm(QWidget* w) {
  if (QWidget* main = MessageBoxMainForm())
    w->move(main->frameGeometry().center() - w->rect().center());
  else
    CentreOnScreen(w);
}

void SetBackgroundColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

const QColor kFormColour(0xD7, 0xDC, 0xE6);
const QColor kTextColour(0x40, 0x56, 0x66);

}  // namespace

TDlgInputQuery::TDlgInputQuery(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgInputQuery");
  setFixedSize(313, 187);
  SetBackgroundColour(this, kFormColour);
  setFont(QFont(QStringLiteral("Arial")));
  Image1 = BackgroundImage(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(19, 16, 275, 46);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(19, 74, 274, 24);
  PDJButton3 = new QPushButton(QStringLiteral("OK"), this);
  PDJButton3->setObjectName("PDJButton3");
  PDJButton3->setDefault(true);
  PDJButton3->setGeometry(62, 130, 80, 32);
  PDJButton4 = new QPushButton(QStringLiteral("Annuler"), this);
  PDJButton4->setObjectName("PDJButton4");
  PDJButton4->setGeometry(170, 130, 80, 32);
  connect(PDJButton3, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(PDJButton4, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  CentreOnScreen(this);
  TranslateForm(this);
  Edit1->setFocus();
}

bool InputQueryDlg(const QString& caption, const QString& prompt, QString& text) {
  TDlgInputQuery dlg(MessageBoxMainForm());
  dlg.setWindowTitle(caption);
  dlg.Label1->setText(prompt);
  dlg.Edit1->setText(text);
  if (dlg.exec() != QDialog::Accepted) return false;
  text = dlg.Edit1->text();
  return true;
}

TDlgEdit::TDlgEdit(QWidget* owner) : QDialog(owner ? owner : MessageBoxMainForm()) {
  setObjectName("DlgEdit");
  setFixedSize(381, 178);
  SetBackgroundColour(this, kFormColour);
  Image1 = BackgroundImage(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(40, 24, 300, 20);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(40, 52, 295, 24);
  Button1 = new QPushButton(GetResText(QStringLiteral("_30064")), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button1->setGeometry(96, 118, 88, 30);
  Button2 = new QPushButton(GetResText(QStringLiteral("_30065")), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(200, 118, 88, 30);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  CentreOnMainForm(this);
  TranslateForm(this);
}

TGaugeForm::TGaugeForm(QWidget* owner) : QDialog(owner ? owner : MessageBoxMainForm(), Qt::FramelessWindowHint) {
  setObjectName("GaugeForm");
  setWindowTitle(QStringLiteral("Veuillez patienter"));
  setFixedSize(259, 54);
  SetBackgroundColour(this, kFormColour);
  Image1 = BackgroundImage(this);
  Label1 = new QLabel(GetResText(QStringLiteral("pwait")), this);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(15);
  Label1->setFont(f);
  QPalette p = Label1->palette();
  p.setColor(QPalette::WindowText, kTextColour);
  Label1->setPalette(p);
  Label1->setGeometry(0, 4, 259, 22);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry((259 - 211) / 2, 30, 211, 17);
  ProgressBar1->setFocus();
  CentreOnMainForm(this);
  TranslateForm(this);
}

TGifClock::TGifClock(QWidget* owner) : QDialog(owner ? owner : MessageBoxMainForm(), Qt::FramelessWindowHint) {
  setObjectName("GifClock");
  resize(140, 86);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  QPixmap picture;
  if (picture.load(LangResPath(QStringLiteral("images/clock.jpg")))) {
    Image1->setPixmap(picture);
    resize(picture.size());
  }
  Image1->setGeometry(rect());
  Timer1.setObjectName("Timer1");
  Timer1.setInterval(50);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    Image1->repaint();
    QCoreApplication::processEvents();
  });
  Timer1.start();
  CentreOnScreen(this);
}

TTabSheetColor::TTabSheetColor(QWidget* parent)
    : QWidget(parent), m_color(QApplication::palette().color(QPalette::Button)) {}

void TTabSheetColor::SetColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  update();
}

void TTabSheetColor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), m_color);
}
