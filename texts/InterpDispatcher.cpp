#include "texts/InterpDispatcher.h"

#include "analysis/Analyse.h"
#include "analysis/LunarDay.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/DivisionalTexts.h"
#include "texts/InterpAspects.h"
#include "texts/InterpBase.h"
#include "texts/InterpLoveLife.h"
#include "texts/InterpProgressions.h"
#include "texts/InterpReturns.h"
#include "texts/InterpPersonnalite.h"
#include "texts/InterpSignesMaison.h"
#include "texts/InterpTransits.h"
#include "texts/PageFrame.h"
#include "texts/ReturnAnalysis.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString g_currentPageFolder;

bool IsNatalKind(int kind) { return kind == 102 || kind == 107; }
bool IsProgressionKind(int kind) { return kind == 153 || kind == 154; }

// No page: the outputs are emptied and the user told why.
bool NoPage(QString& title, QString& page, const QString& reasonKey) {
  title.clear();
  page.clear();
  ShowErrorBox(GetResText(reasonKey));
  return false;
}

// The page goes over the send page of the moment, whose path is returned; when
// the copy fails the user is told and the page's own path returned.
QString ToSendPage(const QString& written) {
  const QString send = FileToSendName();
  if (!send.isEmpty() && CopyFileOverwrite(written, send)) return send;
  ShowErrorBox(FormatResText(QStringLiteral("errsendpage"), QDir::toNativeSeparators(send)));
  return written;
}

// A writer's page, its title read before the writer is freed (which closes the
// file), copied to the send page.
template <class Writer, class... Args>
bool WriterPage(QString& title, QString& page, TAstroEvent& chart, Args&&... args) {
  QString written, built;
  {
    Writer writer(chart, std::forward<Args>(args)...);
    written = writer.OutputPath;
    built = writer.Title;
  }
  title = built;
  page = ToSendPage(written);
  return true;
}

void FixCurrentPageFolder() {
  if (g_currentPageFolder == QLatin1String("\\") || g_currentPageFolder == QLatin1String("/"))
    g_currentPageFolder = LangResPath(QString());
}

}  // namespace

QString& CurrentPageFolder() { return g_currentPageFolder; }

QString MailPageHead(const QString& title) { return StandaloneDocumentHead(title); }

bool CompletePageHead(const QString& pageUrl, const QString& title) {
  const QString path = FileUrlToPath(pageUrl);
  const std::optional<QString> text = ReadTextFile(path);
  if (!text) return false;
  if (text->contains(QStringLiteral("<head"), Qt::CaseInsensitive)) return true;
  return WriteTextFile(path, MailPageHead(title) + *text + QStringLiteral("</body></html>"));
}

bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& chartPicture, int type,
                              QString& page) {
  const QString pictureName =
      chartPicture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(chartPicture)).fileName();
  TAnalyse analyse;
  analyse.Event = &chart;
  const int kind = chart.GetChartKind();

  if (IsNatalKind(kind)) {
    analyse.Mode = 1;
    analyse.Build();
    if (type == 3030 && kind == 107) {
      const QString written = LunarDayHousesPage(chart);
      if (written.isEmpty()) return NoPage(title, page, QStringLiteral("errinterppage"));
      title = FormatResText(QStringLiteral("k68"), HtmlEscape(FirstNameOf(chart.Chart.Names[D_nom])));
      page = ToSendPage(written);
      return true;
    }
    switch (type) {
      case 2000: {
        const QString written = BuildDivisionalChartsInterpretation(chart, pictureName);
        if (written.isEmpty()) return NoPage(title, page, QStringLiteral("errinterppage"));
        title = FormatResText(QStringLiteral("k69"), HtmlEscape(chart.Chart.Names[D_nom]));
        page = ToSendPage(written);
        return true;
      }
      case 3000: {
        QString written, built;
        {
          TInterpSignesMaison writer(chart, chartPicture);
          written = writer.OutputPath;
          built = writer.Title;
        }
        title = built;
        page = ToSendPage(written);
        return true;
      }
      case 3010:
        return WriterPage<TInterpKarma>(title, page, chart, pictureName);
      case 3020:
        return WriterPage<TinterpErotique>(title, page, chart, chartPicture);
      case 3300:
        return WriterPage<TinterpRetrogrades>(title, page, chart, chartPicture);
      default: {
        QString written, built;
        {
          TInterpPersonnaliteTropique writer(chart, true, chartPicture);
          written = writer.OutputPath;
          built = writer.Title;
        }
        FixCurrentPageFolder();
        title = built;
        page = ToSendPage(written);
        return true;
      }
    }
  }
  if (IsSolarReturn(chart) || IsLunarReturn(chart)) {
    if (IsReturnOverNatal(chart)) return WriterPage<TRsInterp2>(title, page, chart, chartPicture);
    // The return read by its lord of the year, its divisional charts and the houses it brings forward.
    if (type == 100 || type == 21) {
      const QString written = WriteReturnInterpretationPage(chart, pictureName, title);
      if (written.isEmpty()) return NoPage(title, page, QStringLiteral("errinterppage"));
      if (title.isEmpty()) title = HtmlEscape(chart.Chart.Names[D_nom]);
      page = ToSendPage(written);
      return true;
    }
    analyse.Mode = 2;
    analyse.Build();
    return WriterPage<TInterpRS_RL>(title, page, chart, false, chartPicture);
  }
  if (IsProgressionKind(kind)) return WriterPage<TInterpProg>(title, page, chart, chartPicture);
  if (IsTransitKind(kind)) return WriterPage<TInterpTransits>(title, page, chart, chartPicture, type == 20);
  // The returns drawn over the birth chart (75 to 80) are read above, with the returns.
  if (IsComparisonOrOverNatalKind(kind)) return WriterPage<TinterpSyn>(title, page, chart, false, QString());
  return NoPage(title, page, QStringLiteral("errinterpnokind"));
}
