#include "techniques/gui/PlanetaryHour.h"

#include "atlas/gui/SelectCityDlg.h"
#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "chart/ChartRoutines.h"
#include "chart/PlanetaryHours.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateDialogs.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/HtmlFragments.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {

int g_hoursCounter = 0;

// One hour of the table: the ruler's glyph, then its start time.
QString HourCell(const QString& glyph, const QString& time) {
  return QStringLiteral("<div style=\"padding-left: 2mm; width: 5mm; float: left\">") + glyph +
         QStringLiteral("</div><div style=\"float: left; padding-left: 2mm\">") +
         HtmlParagraph(QStringLiteral("&nbsp;") + time) + QStringLiteral("</div>");
}

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

TPlanetaryHour::TPlanetaryHour(const TAstroEvent& chart, const QString& title)
    : TDocumentWindow(chart, title, int(HelpTopic::PlanetaryHours)) {
  // The heading names the chart as it was opened (its own date, time and place), whatever
  // day and place the table shows later.
  QString identity;
  EphemIdentityHtml(Event->Chart, identity);
  ChartIdentity = AccentsToHtml(identity);
}

std::unique_ptr<TPlanetaryHour> TPlanetaryHour::Create(const TAstroEvent& chart, const QString& title) {
  std::unique_ptr<TPlanetaryHour> w(new TPlanetaryHour(chart, title));
  if (!w->BuildTable(true)) return nullptr;
  return w;
}

int TPlanetaryHour::DayRuler() const { return DayRulerOfJulianDay(ShownDay); }

QString TPlanetaryHour::LocalTimeText(double utJulDay) {
  TTrueDate& date = Event->Chart.Date;
  return FormatTrueDateJulDay(date, 6, ClockJulDayOfUt(date, utJulDay));
}

QString TPlanetaryHour::IdentityHtml() { return ChartIdentity; }

void TPlanetaryHour::SetInfosText() {
  RunScriptInMain(QStringLiteral("setStrInfos(%1);").arg(JsStringLiteral(IdentityHtml())));
}

QString TPlanetaryHour::DayRulerHelpText(int ruler) {
  const QString path =
      LangResPath(QStringLiteral("help/%1.htm").arg(int(HelpTopic::Sun) + std::clamp(ruler, 0, 6)));
  QString text = QFileInfo(path).isFile() ? LoadFileToStr(path) : QString();
  const qsizetype body = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
  if (body < 0) return {};
  const qsizetype open = text.indexOf(QLatin1Char('>'), body);
  text = open < 0 ? QString() : text.mid(open + 1);
  text.remove(QLatin1String("</body>"), Qt::CaseInsensitive);
  text.remove(QLatin1String("</html>"), Qt::CaseInsensitive);
  text = text.trimmed();
  for (const char* font : {"Myrel3AstroFont", "Myrel2AstroFont", "Vovedired2000", "MyrelAstroFont"})
    text.replace(QLatin1String(font), QStringLiteral("Myrel4AstroFont"));
  for (char c = 'A'; c <= 'Z'; ++c)
    text.replace(QStringLiteral("<b>%1</b>").arg(QLatin1Char(c)), QString(QLatin1Char(c)));
  RemoveLinks(text);
  return AccentsToHtml(text);
}

bool TPlanetaryHour::BuildTable(bool chartDay, double jd) {
  TTrueDate& date = Event->Chart.Date;
  // The shown day is a civil date at the window's place: the chart's own, or the one
  // holding the civil julian day asked.
  const double civil = chartDay ? (date.GetTrueJulDay() != 0 ? date.GetTrueJulDay() : ClockJulDayOfUt(date, date.Jjulien()))
                                : jd;
  const bool back = !chartDay && ShownDay != 0 && jd < ShownDay;
  ShownDay = JulDayAtMidnight(civil);
  // A date the place's clock skipped whole (Samoa's 30 December 2011) has no day of its
  // own: the day shown is the next one the clock showed, or going back the one before.
  // (Half a second later: the clock read back from its midnight may fall a hair before it.)
  const double shownFrom = JulDayAtMidnight(ClockJulDayOfUt(date, UtOfClockJulDay(date, ShownDay)) + 0.5 / 86400.0);
  if (shownFrom != ShownDay) ShownDay = back ? JulDayAtMidnight(DateBefore(date, ShownDay)) : shownFrom;
  // The date holds the local midnight of the shown day: its clock time and its UT.
  date.SetTrueJulDay(ShownDay);
  date.SetJjulien(UtOfClockJulDay(date, ShownDay));
  // French writes the weekday in lower case inside a sentence; English keeps its capital.
  const QString dayText = FormatTrueDateJulDay(date, 3, ShownDay);
  TitleText = FormatResTextNum(2669, Language() == LangFrench ? dayText.toLower() : dayText);
  if (!date.Place.CityName.isEmpty()) TitleText += QStringLiteral(", ") + date.Place.CityName;
  const int ruler = DayRuler();
  const TPlanetaryDay day = ComputePlanetaryHours(*Event);
  ShownStatus = day.Status;

  std::optional<QString> table =
      LoadPageTemplate(day.HasHours() ? QStringLiteral("basetablehp.txt") : QStringLiteral("basetablehp-none.txt"));
  if (!table) return false;
  if (day.HasHours()) {
    const auto& hours = Event->Chart.PlanetaryHours;
    for (int p = 0; p < 24 && p < int(hours.size()); ++p)
      table->replace(QStringLiteral("<!--h%1-->").arg(p + 1),
                     HourCell(LittlePointGlyphHtml(hours[size_t(p)].Planet), LocalTimeText(hours[size_t(p)].JulDay)),
                     Qt::CaseInsensitive);
  } else {
    // Where the Sun does not rise or set, the table says so and gives no hours.
    table->replace(QLatin1String("<!--none-->"), HtmlEscape(SunDayText(day.Status)), Qt::CaseInsensitive);
  }
  table->replace(QLatin1String("<!--jp-->"), CachedPointGlyphHtml(ruler), Qt::CaseInsensitive);
  const std::optional<QString> tableFile = WritePageText(*table, QStringLiteral("hp"), g_hoursCounter);
  if (!tableFile) return false;
  TableFile = *tableFile;
  const std::optional<QString> helpFile =
      WritePageText(DayRulerHelpText(ruler), QStringLiteral("hp_help_"), g_hoursCounter);
  if (!helpFile) return false;
  HelpFile = *helpFile;

  const QString titleHtml = AccentsToHtml(HtmlEscape(TitleText));
  if (FramePage.isEmpty()) {
    // The frame page is written once and opens on the first day's files.
    const std::optional<QString> frame = WritePage(
        QStringLiteral("BaseHeuresPlanetaires.htm"),
        {{QStringLiteral("/*infos*/\"\""), JsStringLiteral(IdentityHtml())},
         {QStringLiteral("/*table*/\"\""), JsStringLiteral(FileName(TableFile))},
         {QStringLiteral("/*title*/\"\""), JsStringLiteral(titleHtml)},
         {QStringLiteral("/*help*/\"\""), JsStringLiteral(FileName(HelpFile))}},
        QStringLiteral("Frameset_PlanetaryHour"), g_hoursCounter);
    if (!frame) return false;
    FramePage = *frame;
    ShowPage();
  } else {
    PageFile = FramePage;
    ShowPage(QStringLiteral("setDocument(%1, %2, %3); setStrInfos(%4);")
                 .arg(JsStringLiteral(FileName(TableFile)), JsStringLiteral(titleHtml),
                      JsStringLiteral(FileName(HelpFile)), JsStringLiteral(IdentityHtml())));
  }
  if (SetMainCaption) SetMainCaption(TitleText);
  return true;
}

bool TPlanetaryHour::Print() {
  std::optional<QString> page = LoadPageTemplate(QStringLiteral("baseHeuresPlanetaires-print.htm"));
  if (!page) return false;
  page->replace(QLatin1String("<!--table-->"), LoadFileToStr(TableFile), Qt::CaseInsensitive);
  page->replace(QLatin1String("<!--infos-->"), AccentsToHtml(HtmlEscape(TitleText)), Qt::CaseInsensitive);
  page->replace(QLatin1String("<!--thm-->"), IdentityHtml(), Qt::CaseInsensitive);
  int counter = 0;
  const std::optional<QString> file = WritePartText(*page, QStringLiteral("Frameset_PrintPlanetaryHour"), counter);
  if (!file) return false;
  PrintHtmlDocument(Owner, *file, false, Title);
  return true;
}

bool TPlanetaryHour::HandleCommand(const QString& url) {
  if (IsResourceFolderUrl(url)) return true;
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  TTrueDate& date = Event->Chart.Date;
  if (c.contains(QLatin1String("print"))) {
    Print();
    return true;
  }
  if (c.contains(QLatin1String("__prec__")) || c.contains(QLatin1String("__suiv__"))) {
    BuildTable(false, ShownDay + (c.contains(QLatin1String("__prec__")) ? -1 : 1));
    return true;
  }
  if (c.contains(QLatin1String("__changer_date__"))) {
    const TSplitJulDay today = SplitJulDay(CurrentJulDay());
    double chosen = 0;
    if (AskDateJulDay(Owner, GetResTextNum(2671), today.day, today.month, today.year, chosen))
      BuildTable(false, chosen);
    return true;
  }
  if (c.contains(QLatin1String("__cities__"))) {
    TSelectCity select(Owner, date.City());
    if (select.exec() == QDialog::Accepted) {
      date.SetCity(select.Result());
      BuildTable(false, ShownDay);
    }
    return true;
  }
  if (c.contains(QLatin1String("call_help")) || c.contains(QLatin1String("__help__"))) {
    HandleCommonCommand(QStringLiteral("help"));
    return true;
  }
  if (c.contains(QLatin1String("clipboard")) || c.contains(QLatin1String("saveas")) ||
      c.contains(QLatin1String("close")))
    return HandleCommonCommand(c);
  // A page of the window itself loads; any other address stays where it is.
  return !QFileInfo::exists(FileUrlToPath(url));
}
