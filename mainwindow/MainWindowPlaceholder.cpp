/*
 * Builds a fixed notice above an initially empty list, then lets incoming messages drive the
 * window: a file message adds a row and raises the window, a front message only raises it.
 */
#include "mainwindow/MainWindowPlaceholder.h"

#include "foundation/Language.h"
#include "platform/WindowMessages.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// The language is read at each call, so the labels keep the one in force when the constructor ran.
QString Tr(const char* french, const char* english) {
  return QString::fromUtf8(IsEnglish() ? english : french);
}
}  // namespace

TMainWindowPlaceholder::TMainWindowPlaceholder(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TMyrel_Astro_2"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* notice = new QLabel(Tr("La fenêtre principale n'est pas encore construite : cette version ne sait pas encore "
                               "ouvrir ni calculer de thème.",
                               "The main window is not built yet: this version cannot open or compute a chart yet."),
                            central);
  notice->setObjectName(QStringLiteral("NotBuiltNotice"));
  notice->setWordWrap(true);
  layout->addWidget(notice);
  layout->addWidget(new QLabel(Tr("Fichiers transmis par un second lancement (non ouverts) :",
                                  "Files handed over by a later start (not opened):"),
                               central));
  // Kept as a member because HandleMessage adds rows later; its Qt parent owns and deletes it.
  handedOver_ = new QListWidget(central);
  handedOver_->setObjectName(QStringLiteral("HandedOverFiles"));
  layout->addWidget(handedOver_);
  setCentralWidget(central);
  resize(720, 360);
}

qint64 TMainWindowPlaceholder::HandleMessage(const TMessage& message) {
  switch (message.id) {
    case WM_OPENFILEATOM:
      // Names are appended unchecked, so a file handed over twice is listed twice.
      handedOver_->addItem(message.l.toString());
      BringToFront();
      return 1;
    case WM_BRINGTOFRONT:
      BringToFront();
      return 1;
    default:
      return 0;
  }
}

void TMainWindowPlaceholder::BringToFront() {
  // show() alone would leave a minimized window minimized; testing first lets a maximized one stay
  // maximized.
  if (isMinimized())
    showNormal();
  show();
  raise();
  activateWindow();
}
