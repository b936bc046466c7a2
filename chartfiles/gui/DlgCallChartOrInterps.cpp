#include "chartfiles/gui/DlgCallChartOrInterps.h"

#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "platform/gui/BrowserPage.h"

#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

TDlgCallChartOrInterps::TDlgCallChartOrInterps(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("DlgCallChartOrInterps"));
  setWindowTitle(QStringLiteral("Choisir l'affichage"));
  setStyleSheet(QStringLiteral("QDialog { background: #D7DCE6; font-family: Arial; }"));
  resize(608, 492);
  HostRect = geometry();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  EmbeddedWB1 = new TBrowserView(this);
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  EmbeddedWB1->Page()->SetLocalOnly(true);
  layout->addWidget(EmbeddedWB1);
  EmbeddedWB1->Page()->SetCommandHandler([this](const QUrl& url) { return HandleAddress(url); });
  EmbeddedWB1->Page()->LoadFile(LangResPath(QStringLiteral("basenewthm2.html")));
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
  // The command is the address after the page's folder: words in the folder never count.
  QString address = QUrl::fromPercentEncoding(url.toEncoded());
  const QString folderUrl = QUrl::fromPercentEncoding(QUrl::fromLocalFile(LanguageFolder()).toEncoded());
  if (address.startsWith(folderUrl, Qt::CaseInsensitive)) address = address.mid(folderUrl.size());
  const QString lower = address.toLower();
  if (const qsizetype at = lower.indexOf(QLatin1String("scroll_")); at >= 0) {
    // "scroll_" + height (three characters) + "§" + width.
    const QString rest = address.mid(at + 7);
    const qsizetype mark = rest.indexOf(QChar(0x00A7));
    bool okHeight = false, okWidth = false;
    const int height = rest.left(3).toInt(&okHeight);
    const int width = mark < 0 ? 0 : rest.mid(mark + 1, 13).toInt(&okWidth);
    if (okHeight && okWidth) FitToPage(height, width);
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
