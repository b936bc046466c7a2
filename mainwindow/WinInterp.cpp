#include "mainwindow/WinInterp.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "printing/ChartImages.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"
#include "texts/gui/DlgHtmlInfos.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <memory>

namespace {

// The page named in the window's own chart's divisional wheel, drawn beside the page.
void DrawDivisionalWheel(TAstroEvent& chart, int division) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int kept = chart.Chart.VariantType;
  chart.Chart.VariantType = division;
  SaveChartImage(nullptr, chart, 0.0, 75, LangResPath(QStringLiteral("__TempFile___FnameDcChart.jpg")), false);
  chart.Chart.VariantType = kept;
  QGuiApplication::restoreOverrideCursor();
}

void ShowSynastryAspect(int first, int second) {
  const QString title = GetResText(QStringLiteral("wi_synasp"));
  QString text = QueryInterpretationText(QStringLiteral("syn2"), InterpPlanetKey(first), InterpPlanetKey(second),
                                         QStringLiteral("aspect"), -1, 0, GetResText(QStringLiteral("wi_relation")),
                                         false)
                     .trimmed();
  const QString page = HtmlPageHeader(title, QString(), true, QString()) + HtmlH3(title) + HtmlParagraph(text) +
                       QStringLiteral("</body></html>");
  const QString path = LangResPath(QStringLiteral("__tempfile___ia.htm"));
  if (!SaveStrToFile(path, page)) return;
  TDlgHtmlInfos::ShowModal(QApplication::activeWindow(), GetResTextNum(8542), path);
}

}  // namespace

TWinInterpLink ReadWinInterpLink(const QString& url) {
  TWinInterpLink link;
  const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
  const QString upper = decoded.toUpper();
  if (const int at = int(upper.indexOf(QLatin1String("LINKDEMEURES "))); at >= 0) {
    QString key = decoded.mid(at + 13, 100);
    if (const int dollar = int(key.indexOf(u'$')); dollar >= 0) key = key.left(dollar);
    link.kind = TWinInterpLink::Mansion;
    link.key = key.trimmed();
    return link;
  }
  if (const int at = int(decoded.indexOf(QLatin1String("aspects-"))); at >= 0) {
    const QString rest = decoded.mid(at + 8, 20);
    const int bang = int(rest.indexOf(u'!'));
    bool ok1 = false, ok2 = false;
    const int a = bang < 0 ? -1 : rest.left(bang).trimmed().toInt(&ok1);
    QString tail = bang < 0 ? QString() : rest.mid(bang + 1);
    int digits = 0;
    while (digits < tail.size() && tail[digits].isDigit()) ++digits;
    const int b = tail.left(digits).toInt(&ok2);
    // Without both numbers the link asks for nothing; the page stays.
    link.kind = TWinInterpLink::SynastryAspect;
    if (!ok1 || !ok2 || a < 0 || a >= PointCount || b < 0 || b >= PointCount) {
      link.kind = TWinInterpLink::None;
      link.key = QStringLiteral("bad");
      return link;
    }
    link.first = b;
    link.second = a;
    return link;
  }
  QString last = FileUrlToPath(decoded);
  if (last.isEmpty()) last = decoded;
  last = last.mid(std::max(last.lastIndexOf(u'/'), last.lastIndexOf(u'\\')) + 1).toUpper();
  for (int n = 1; n <= 19 && !last.isEmpty(); ++n)
    if (last == DivChartAbbrev(n).toUpper()) {
      link.kind = TWinInterpLink::DivisionalChart;
      link.division = n;
      return link;
    }
  return link;
}

TDocumentHtml* OpenInterpretationWindow(TMyrel_Astro_2& window, const QString& title, const QString& page) {
  const QString path = page.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? FileUrlToPath(page) : page;
  if (path.isEmpty() || !QFileInfo::exists(path)) return nullptr;
  TAstroEvent* current = window.Windows().GetChartEvent(-1);
  const int help = title == GetResTextNum(2081) ? HelpTopic::MonthCalendar : HelpTopic::Interpretations;
  const bool inLanguageFolder = QFileInfo(path).absolutePath() == QFileInfo(LangResPath(QString())).absolutePath();
  TDocumentHtml* doc =
      inLanguageFolder ? TDocumentHtml::CreateFromBaseTemplate(current, title, QFileInfo(path).fileName(),
                                                               AccentsToHtml(title), WindowKindIndex(QStringLiteral("Interpretations")), help)
                       : TDocumentHtml::CreateOnFile(current, title, path, AccentsToHtml(title), WindowKindIndex(QStringLiteral("Interpretations")), help);
  if (!doc) return nullptr;
  const TWindowId owner = window.WindowId();
  doc->OwnLinks = [doc, owner](const QString& url, bool& cancel) {
    const TWinInterpLink link = ReadWinInterpLink(url);
    switch (link.kind) {
      case TWinInterpLink::Mansion:
        ShowInterpretationPage(owner, QStringLiteral("demeures"), link.key, QString(), GetResText(QStringLiteral("wi_mansions")),
                               true);
        cancel = true;
        return true;
      case TWinInterpLink::SynastryAspect:
        ShowSynastryAspect(link.first, link.second);
        cancel = true;
        return true;
      case TWinInterpLink::DivisionalChart:
        if (TAstroEvent* chart = doc->Chart()) DrawDivisionalWheel(*chart, link.division);
        cancel = false;
        return true;
      default:
        // An "aspects-" link without its two numbers is ignored.
        if (!link.key.isEmpty()) {
          cancel = true;
          return true;
        }
        return false;
    }
  };
  return doc;
}
