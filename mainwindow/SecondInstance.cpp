#include "mainwindow/SecondInstance.h"

#include "chartfiles/ChartFile.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "platform/gui/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {

void BringToFront(TMainWindowHost& host) {
  QWidget* w = host.MainWidget();
  if (!w) return;
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

void OpenChartByName(TMainWindowHost& host, const QString& text) {
  const QString name = ChartNameOfOpenText(HtmlToAccents(text));
  // A name, never a path: the file stays in the examples folder.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
      name == QLatin1String("."))
    return;
  const QString path =
      QDir(QDir(GetMyDocumentsFolder()).filePath(GetResTextNum(2562))).filePath(name + QLatin1String(kChartFileExtension));
  if (!QFileInfo(path).isFile()) return;
  bool open = false;
  for (const QString& f : host.OpenChartFileNames())
    if (f.compare(path, Qt::CaseInsensitive) == 0) open = true;
  if (!open) host.OpenChartFile(path);
  host.ClearOpenChartFlag();
  for (const QString& f : host.OpenChartFileNames()) {
    if (f.compare(path, Qt::CaseInsensitive) != 0) continue;
    QStringList& h = HistoryList();
    for (qsizetype i = 0; i < h.size(); ++i)
      if (SameHistoryEntry(h[i], f)) {
        if (i > 0) h.swapItemsAt(0, i);
        HistoryChanged() = true;
        break;
      }
    if (open) host.ActivateChartFile(f);
    break;
  }
}

void ShowHtmlFile(TMainWindowHost& host, const QString& page, const QString& script) {
  const QString path = FileUrlToPath(page);
  if (!QFileInfo(path).isFile()) {
    ShowErrorBox(FormatResTextKey(QStringLiteral("6122"), page));
    return;
  }
  host.ShowPageInNewTab(PathToFileUrl(path));
  QCoreApplication::processEvents();
  if (!script.isEmpty()) host.RunPageScript(script);
  host.SyncTabButtons();
}

void ChangeDivision(TMainWindowHost& host, int division) {
  TEphem* e = host.CurrentChartEphem();
  if (!e) return;
  if (Vars.UsedDomification == 15) {
    ShowErrorBox(GetResText(QStringLiteral("errdivgauquelin")));
    return;
  }
  if (division == e->VariantType) return;
  e->VariantType = division;
  SendToMain(WM_STATUSTEXT, QVariant(), DivChartName2(division));
  host.EnableBaseChartItems(division != 0);
  host.UpdateChartPageScript(-2, 1, true, host.ActiveWheel());
}

void SetWheelDivision(TMainWindowHost& host, int wheel, int division) {
  host.SetTabWheelDivision(host.ActiveWheel(), division);
  QCoreApplication::processEvents();
  SendToMain(WM_STATUSTEXT, QVariant(), DivChartName2(division));
  if (TEphem* e = host.CurrentChartEphem()) e->VariantType = division;
  host.UpdateChartPageScript(-2, 1, true, wheel - 1);
  host.EnableBaseChartItems(division != 0);
}

}  // namespace

QString ChartNameOfOpenText(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('@'));
  const qsizetype start = at < 0 ? 0 : at + 1;
  const QString end = GetResTextNum(2067);
  const qsizetype stop = end.isEmpty() ? -1 : text.indexOf(end);
  if (stop >= 0 && stop < start) return QString();
  return (stop < 0 ? text.mid(start) : text.mid(start, stop - start)).trimmed();
}

QString RelativeFrameUrl(const QString& text) {
  // A page of the language folder is named relative to it, percent-encoded once.
  const QString path = text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? FileUrlToPath(text) : text;
  const QString folder = LanguageFolder();
  if (path.startsWith(folder, Qt::CaseInsensitive))
    return QString::fromUtf8(QUrl::toPercentEncoding(path.mid(folder.size()), "/"));
  return QString::fromUtf8(QUrl::toPercentEncoding(text, "/:?=&#"));
}

bool HandleMainWindowMessage(TMainWindowHost& host, const TMessage& m) {
  switch (m.id) {
    case WM_OPENFILEATOM:
      // The second start hands the path itself; a file that cannot be read opens nothing.
      if (!m.l.toString().isEmpty()) host.OpenChartFile(m.l.toString());
      return true;
    case WM_BRINGTOFRONT:
      BringToFront(host);
      return true;
    case WM_OPENCHARTBYNAME:
      OpenChartByName(host, m.l.toString());
      return true;
    case WM_CHANGEIFRAME:
      host.RunPageScript(QStringLiteral("changeIFrame(%1)").arg(JsStringLiteral(RelativeFrameUrl(m.l.toString()))));
      return true;
    case WM_RUNSCRIPT:
      if (!m.l.toString().isEmpty()) host.RunPageScript(m.l.toString());
      return true;
    case WM_SHOWHTMLFILE:
      ShowHtmlFile(host, m.l.toString(), m.w.toString());
      return true;
    case WM_CHANGEDIVISION:
      ChangeDivision(host, m.w.toInt());
      return true;
    case WM_SETWHEELDIVISION:
      SetWheelDivision(host, m.w.toInt(), m.l.toInt());
      return true;
    case WM_CHARTMODELSCHANGED:
      // The browser zoom is 3 from the start on: a condition on it would leave the
      // designer's changes and ring unseen.
      if (!host.CurrentIsChartTab()) return true;
      host.SetChartDesignRect(m.l.toRect());
      host.UpdateChartPageScript(-2, 1, false, host.ActiveWheel());
      return true;
    case WM_OPENCONFIGURATION:
      host.OpenConfiguration();
      return true;
    case WM_OPENOPTIONSPAGE12:
      host.OpenOptionsPage(12);
      return true;
    case WM_PRINTCALENDARCHART:
      host.PrintBlankChart(m.l.toString());
      return true;
    case WM_IGNORED_5E41:
      return true;
    default:
      return false;
  }
}

void ForwardLaterStarts(TSingleInstance& instance) {
  // Queued: the chart opens on the main window's own turn, not inside the handler of
  // the connection that brought it.
  QObject::connect(&instance, &TSingleInstance::messageReceived, [](quint32 message, const QString& fileName) {
    PostToMain(message, QVariant(), fileName.isEmpty() ? QVariant() : QVariant(fileName));
  });
}
