#include "ephemerides/gui/BrowseFixedStars.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStars.h"
#include "chart/ChartStrengths.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "texts/InfoTextPages.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>

namespace {
constexpr int kPlainHelpContext = 398;
constexpr int kGlyphHelpContext = 397;
int g_starsPageCounter = 0;

}  // namespace

TBrowseFixedStars::TBrowseFixedStars(const TAstroEvent& chart, bool allStars, bool plainComment, const QString& title)
    : TDocumentWindow(chart, title, plainComment ? kPlainHelpContext : kGlyphHelpContext),
      PlainComment(plainComment),
      AllStars(allStars),
      List(*Event) {}

std::unique_ptr<TBrowseFixedStars> TBrowseFixedStars::Create(const TAstroEvent& chart, bool allStars,
                                                             bool plainComment, const QString& title) {
  std::unique_ptr<TBrowseFixedStars> w(new TBrowseFixedStars(chart, allStars, plainComment, title));
  w->Event->StarComputation.Invalidate();
  w->Rebuild();
  if (!w->BuildPage(false)) return nullptr;
  return w;
}

void TBrowseFixedStars::Rebuild() {
  Records.clear();
  TStarComputation& stars = Event->StarComputation;
  stars.Invalidate();
  FixedStarPositions(*Event, stars, Event->Chart.Date.Jjulien());
  Records = AllStars ? List.BuildFullList() : List.BuildAspectList();
}

QString TBrowseFixedStars::Heading() {
  TTrueDate& date = Event->Chart.Date;
  return QStringLiteral("<h2>%1</h2>\r\n<p>%2<span style=\"font-weight: bold\">%3</span><br />%4<br />%5, %6</p>")
      .arg(Title, LeadForName(GetResTextNum(17), Event->Chart.Names[D_nom]), HtmlEscape(Event->Chart.Names[D_nom]),
           FormatTrueDateJulDay(date, 2, date.GetTrueJulDay()), HtmlEscape(GetPlaceStr(date, 0)),
           HtmlEscape(GetPlaceStr(date, 3)));
}

bool TBrowseFixedStars::BuildPage(bool forPrint) {
  const TPlaceholders values = {
      {QStringLiteral("<titlelevers>"), Heading()},
      {QStringLiteral("/*americanDate*/"),
       QStringLiteral("    americanDate=") + BoolToText(Vars.FormatCalendar == 1) + QLatin1Char(';')},
      {QStringLiteral("<tableau>"), StarsTableRows(Records, PlainComment, forPrint)},
      {QStringLiteral("<in>"), Title + FormatResText(QStringLiteral("st_1"), int(Records.size()))},
      {QStringLiteral("/*jd*/0"), QString::number(Event->Chart.Date.GetTrueJulDay(), 'f', 8)},
  };
  const std::optional<QString> file =
      WritePage(forPrint ? QStringLiteral("basestarslistprint.htm") : QStringLiteral("basestarslist.htm"), values,
                forPrint ? QStringLiteral("Starslist_print") : QStringLiteral("Starslist"), g_starsPageCounter);
  if (!file) return false;
  if (forPrint) {
    PrintFile = *file;
    return true;
  }
  ShowPage();
  return true;
}

void TBrowseFixedStars::ChangeDate(double trueJulDay) {
  TTrueDate& date = Event->Chart.Date;
  date.SetTrueJulDay(trueJulDay);
  date.SetJjulien(UtOfClockJulDay(date, trueJulDay));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Rebuild();
  BuildPage(false);
  QGuiApplication::restoreOverrideCursor();
}

QString TBrowseFixedStars::BuildInterpretationPage() {
  QStringList page;
  page << HtmlPageHeader(Title, QString(), true, QString()) << QStringLiteral("<div class=\"divbody\">") << Heading();
  QStringList done;
  for (const TFixedStar& s : Records) {
    // A star listed several times (contact and risings) is read once.
    if (done.contains(s.LookupName)) continue;
    done << s.LookupName;
    const TLoadStars* catalogue = LoadedStars();
    QString primary = s.Name;
    if (catalogue)
      for (const TFixedStars& c : catalogue->TTabStar)
        if (c.Nomenclature.compare(s.LookupName, Qt::CaseInsensitive) == 0) primary = StarNameInLanguage(c.Name, 0);
    // Readings are keyed as the star's own reading page looks them up (unaccented): an
    // accented name ("Régulus", "Véga") would otherwise find none.
    if (!SelectInterpretationLike(QStringLiteral("Star"), StarSearchKey(primary.trimmed()), QString(), false)) continue;
    QStringList lines = ReadCurrentInterpretationText(1).split(u'\n');
    while (lines.size() < 4) lines << QString();
    page << HtmlH2(lines[0].trimmed())
         << FormatResText(QStringLiteral("astStars"), lines[1].trimmed(), lines[2].trimmed(), lines[3].trimmed());
  }
  page << QStringLiteral("</div></body>") << QStringLiteral("</html>");
  int counter = g_starsPageCounter;
  const std::optional<QString> path = WritePageText(page.join(QStringLiteral("\r\n")), QStringLiteral("Stars"), counter);
  g_starsPageCounter = counter;
  return path.value_or(QString());
}

bool TBrowseFixedStars::HandleCommand(const QString& url) {
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  if (c.contains(QLatin1String("print"))) {
    if (BuildPage(true))
      if (TPagePrintMailService* service = PagePrintMailService())
        service->PrintPageFile(QApplication::activeWindow(), PrintFile,
                               HtmlToAccents(Title) + QStringLiteral(" &b-&p-"), PrintFooterLine(), QStringLiteral("yes"));
    return true;
  }
  if (c.contains(QLatin1String("interp_stars"))) {
    const QString path = BuildInterpretationPage();
    if (!path.isEmpty()) ShowInfoPage(WindowId, GetResText(QStringLiteral("st_12")), path, true);
    return true;
  }
  if (c.contains(QLatin1String("changestarsdate="))) {
    // A moment that is no number, or none the ephemeris reaches, leaves the list as it is.
    if (const std::optional<double> jd = JulianDayArgument(c, QStringLiteral("changestarsdate="))) ChangeDate(*jd);
    return true;
  }
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("clipboard")) ||
      c.contains(QLatin1String("saveas")) || c.contains(QLatin1String("close"))) {
    HandleCommonCommand(c);
    return true;
  }
  if (IsResourceFolderUrl(url)) return true;
  return ShowStarOfCommand(WindowId, c);
}
