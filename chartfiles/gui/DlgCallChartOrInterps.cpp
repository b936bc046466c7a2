#include "chartfiles/gui/DlgCallChartOrInterps.h"

#include "foundation/Folders.h"
#include "foundation/PagePolicy.h"
#include "foundation/Variables.h"
#include "foundation/gui/PageDialogs.h"
#include "platform/gui/BrowserPage.h"

#include <QPointer>
#include <QUrl>

TDlgCallChartOrInterps::TDlgCallChartOrInterps(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("DlgCallChartOrInterps"));
  setWindowTitle(QStringLiteral("Choisir l'affichage"));
  setStyleSheet(QStringLiteral("QDialog { background: #D7DCE6; font-family: Arial; }"));
  resize(608, 492);
  HostRect = geometry();
  EmbeddedWB1 = AddPageBrowser(this, [this](const QUrl& url) { return HandleAddress(url); });
  EmbeddedWB1->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("basenewthm2.html"))));
  // The box starts as the setting says: ticked when the dialog is not to be shown again.
  BoxTicked = !Vars.BoolCallChartOrInterps;
  connect(EmbeddedWB1->Page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (!ok) return;
    EmbeddedWB1->Page()->RunScript(QStringLiteral("if (typeof setBox === 'function') setBox(%1);")
                                       .arg(BoxTicked ? QStringLiteral("true") : QStringLiteral("false")));
  });
}

void TDlgCallChartOrInterps::FitToPage(int pageHeight, int pageWidth) {
  if (pageHeight <= 0 || pageWidth <= 0) return;
  resize(pageWidth + 20, pageHeight + 20);
  move((HostRect.width() - width()) / 2 + HostRect.left(), (HostRect.height() - height()) / 2 + HostRect.top());
}

bool TDlgCallChartOrInterps::WaitLoaded(int timeoutMs) { return EmbeddedWB1->Page()->WaitLoaded(timeoutMs); }

bool TDlgCallChartOrInterps::HandleAddress(const QUrl& url) {
  const QString address = PageCommandAddress(url);
  const QString lower = address.toLower();
  if (lower.contains(QLatin1String("scroll_"))) {
    if (const std::optional<QSize> size = PageSizeReport(address)) FitToPage(size->height(), size->width());
    return true;
  }
  if (lower.contains(QLatin1String("checkbox_on"))) {
    BoxTicked = true;
    return true;
  }
  if (lower.contains(QLatin1String("checkbox_off"))) {
    BoxTicked = false;
    return true;
  }
  int choice = -1;
  if (lower.contains(QLatin1String("carteciel")) || lower.contains(QLatin1String("interpnatal")))
    choice = lower.contains(QLatin1String("carteciel")) ? ChartOnly : NatalReading;
  else if (lower.contains(QLatin1String("interp_ps")))
    choice = Progressions;
  else if (lower.contains(QLatin1String("transits")))
    choice = Transits;
  else if (lower.contains(QLatin1String("interp_rs")))
    choice = SolarReturn;
  if (choice < 0) return false;
  Choice = choice;
  Vars.BoolCallChartOrInterps = !BoxTicked;
  accept();
  return true;
}

int AskDisplayChoice(QWidget* host) {
  QPointer<TDlgCallChartOrInterps> dialog = new TDlgCallChartOrInterps(host);
  if (host) dialog->SetHostRect(host->geometry());
  dialog->exec();
  const int choice = dialog ? dialog->Choice : int(TDlgCallChartOrInterps::ChartOnly);
  delete dialog;
  return choice;
}
