/*
 * Runs a transit search over three months and turns the resulting list into a single HTML reading.
 * Create prepares the period, the files and the timer; each timer tick then advances the search by
 * one step until the end date, and BuildListPage sorts the list, writes one block per distinct
 * transit and drops the list. The name of the configuration in force, kept in the transits ini
 * file, is shared state: it is swapped for the calendar's around each reading of the options and
 * must be put back afterwards. HandleCommand answers the links of the finished page, working from
 * the file on disk rather than from memory.
 */
#include "transits/gui/Interp3Months.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "chart/AspectSentences.h"
#include "foundation/AtlasService.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TextCodec.h"
#include "platform/WindowMessages.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/PageFrame.h"
#include "analysis/AspectTexts.h"

namespace {

// Tab pages of the three-month readings are numbered for the whole run.
int g_threeMonthsPageCounter = 0;

// Section and key whose value names the configuration in force. UseCalendarConfig and
// PutBackConfig must write this same pair, or the user's choice would not be restored.
const QString kThreeMonthsFiles = QStringLiteral("Files");
const QString kThreeMonthsKey = QStringLiteral("PrefTransitantesFilename");

// The casts are required because brace initialization rejects narrowing from int; the two
// remaining fields are zero.
TTransitPeriodDate ThreeMonthsDate(int day, int month, int year) {
  return {int16_t(day), int16_t(month), int16_t(year), 0, 0};
}

// The strength of a transit as the page shows it: picture and caption.
QString StrengthIcon(int dominance) {
  // Values outside 0..3 take the nearest end: 5 gives k = 3, so picture icons4.png with text r3,
  // and -1 gives icons1.png with r0.
  const int k = std::clamp(dominance, 0, 3);
  return QStringLiteral("<img src=\"images/icons%1.png\" style=\"float:right\" alt=\"%2\" />")
      .arg(k + 1)
      .arg(HtmlEscape(GetResText(QStringLiteral("r%1").arg(k))));
}

}  // namespace

QString TInterp3Months::CalendarConfigName() { return ShippedTransitFileName(TShippedTransit::MonthCalendarSelection); }

// Each nullptr return destroys the half-built window through the unique_ptr. The timer is only
// configured here, not started.
std::unique_ptr<TInterp3Months> TInterp3Months::Create(TAstroEvent& chart, double startJD, const QString& fileKey) {
  std::unique_ptr<TInterp3Months> w(new TInterp3Months());
  w->KindName = QStringLiteral("Interp");
  w->UsePredefinedPlace = false;
  w->Timer.setInterval(20);
  w->Timer.setSingleShot(false);
  // The raw pointer stays valid when the unique_ptr is moved to the caller, since the object
  // itself does not move.
  QObject::connect(&w->Timer, &QTimer::timeout, [raw = w.get()] { raw->TimerStep(); });

  // The engine reads its configuration when it is made: the calendar's, for that moment only.
  w->UseCalendarConfig();
  // The result is kept rather than tested at once, so that the user's configuration name is back
  // in the ini file on the failure path too.
  const bool started = w->InitOnChart(chart);
  w->PutBackConfig();
  if (!started) return nullptr;

  w->Title = chart.Chart.Names[D_nom] + QStringLiteral("; ") + GetResText(QStringLiteral("trans_011"));
  PostToMain(WM_STATUSTEXT, {}, w->Title);
  w->SelectedIndex = -1;

  int16_t d = 0, m = 0, y = 0;
  JulDayToDMY(startJD, d, m, y);
  // Three months on, with a carry into the next year: 30 November 2023 gives month 14, so February
  // 2024, and the day becomes min(30, 29) = 29.
  int em = m + 3, ey = y;
  if (em > 12) {
    em -= 12;
    ++ey;
  }
  // The 31st of a month without one ends on the month's last day.
  const int ed = std::min<int>(d, MonthLengthOf(em, ey));
  TOptionsTransits& o = w->Options();
  o.PeriodStart = ThreeMonthsDate(d, m, y);
  o.PeriodEnd = ThreeMonthsDate(ed, em, ey);
  // Fixed notation matters here: the default format keeps six significant digits, too few for a
  // Julian day such as 2460000.5.
  w->StartText = QString::number(JulDayOf(d, m, y), 'f', 6);
  w->EndText = QString::number(JulDayOf(ed, em, ey), 'f', 6);
  o.Technique = 0;
  w->ListReady = 0;

  const QString folder = LanguageFolder();
  // The reading is named after fileKey, so the same key reuses the same file, while the tab's page
  // takes a new number from the run-wide counter at each call.
  w->InterpPageFile = folder + QStringLiteral("__tempfile__trans_interp_") + fileKey + QStringLiteral(".htm");
  w->PageFile = folder + QStringLiteral("__tempfile__interp_trans%1.htm").arg(++g_threeMonthsPageCounter);
  const QString base = ReadPageTemplate(LangResPath(QStringLiteral("baseInterp.htm")));
  // An empty template counts as a failure like an unwritable file. Only the tab's page is written
  // here; the reading follows in BuildListPage.
  if (base.isEmpty() || !WriteTextFile(w->PageFile, base)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), w->PageFile));
    return nullptr;
  }
  return w;
}

// Must be paired with PutBackConfig: a second call before the name is restored would read the
// calendar's own name and keep it as the user's.
void TInterp3Months::UseCalendarConfig() {
  const QString path = TOptionsTransits::TransitsIniPath();
  const TIniFile ini(path);
  // Without a name the program reads its default configuration: that is what goes back.
  SavedConfigName = ini.ReadString(kThreeMonthsFiles, kThreeMonthsKey, DefaultWord() + QStringLiteral(".ptr"));
  TIniFile out(TransitWritePath(QFileInfo(path).fileName()));
  out.WriteString(kThreeMonthsFiles, kThreeMonthsKey,
                  ini.ReadString(kThreeMonthsFiles, QStringLiteral("CalendarConfiguration"), CalendarConfigName()));
  out.UpdateFile();
}

// Does nothing while no name has been kept. The kept name is not cleared, so a repeated call, as
// from FinishSearch, writes the same name again.
void TInterp3Months::PutBackConfig() {
  if (SavedConfigName.isEmpty()) return;
  TIniFile out(TransitWritePath(QFileInfo(TOptionsTransits::TransitsIniPath()).fileName()));
  out.WriteString(kThreeMonthsFiles, kThreeMonthsKey, SavedConfigName);
  out.UpdateFile();
}

void TInterp3Months::LoadSearchOptions() {
  // The former name goes back as soon as the options are read: a window closed during
  // its search leaves the user's configuration in force.
  UseCalendarConfig();
  Options().LoadViewOptions();
  PutBackConfig();
}

// Sets the moving-body value of points 18 to 30 to 0, whatever the configuration holds for them.
// Only the options in memory change, not the configuration file.
void TInterp3Months::SearchOptionsLoaded() {
  for (int p = 18; p <= 30; ++p) Options().SetMovingBodies(p, 0);
}

void TInterp3Months::StartSearch() {
  Options().Technique = 0;
  TTransitsWindows::StartSearch();
}

// The timer is stopped during a step, so a slow step, or one that lets events run, is not entered
// again by the next tick. It restarts only while days remain to be searched.
void TInterp3Months::TimerStep() {
  if (MainWindowClosing() || Stopped) {
    Timer.stop();
    return;
  }
  Timer.stop();
  AdvanceOneStep();
  // Tested again because the window may have been stopped during the step; neither the finish nor
  // a restart may follow then.
  if (Stopped) return;
  if (CurrentJD >= SearchEndJD) {
    Engine->ImportFlag = 0;
    FinishSearch();
  } else {
    Timer.start();
  }
}

void TInterp3Months::FinishSearch() {
  TTransitsWindows::FinishSearch();
  PutBackConfig();
}

// True means the link was dealt with here, false lets the browser load it. The print and close
// commands are looked for in the last path segment only, so a folder name cannot trigger them; the
// later ones are sought in the whole address.
bool TInterp3Months::HandleCommand(const QString& url) {
  QString path = url;
  if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) path = FileUrlToPath(path);
  const QString c = path.section(u'/', -1).toLower();
  const QString whole = url.toLower();
  if (c.contains(QLatin1String("print"))) {
    PostToMain(WM_PRINTHTMLFILE, 1, InterpPageFile);
  } else if (const int at = c.indexOf(QLatin1String("closedocuments_")); at >= 0) {
    bool ok = false;
    // 15 is the length of "closedocuments_": "closedocuments_12" gives n = 12. Text that is no
    // number closes nothing, yet the link still counts as handled.
    const int n = c.mid(at + 15, 5).toInt(&ok);
    const QVariant id = ok && WindowIdOfIndex ? WindowIdOfIndex(n) : QVariant();
    if (id.isValid()) PostToMain(WM_CLOSEDOCTAB, id, id);
  } else if (c.contains(QLatin1String("close"))) {
    const QVariant id = QVariant::fromValue(WindowId);
    PostToMain(WM_CLOSEDOCTAB, id, id);
  } else if (whole.contains(QLatin1String("send_mail"))) {
    // The reading is read back from its file, since PageText is emptied once the page is written.
    QString text = LoadFileToStr(LangResPath(QStringLiteral("basehtml.htm")));
    text.replace(QStringLiteral("*tble*"), LoadFileToStr(InterpPageFile), Qt::CaseInsensitive);
    const QString mail = LanguageFolder() + QStringLiteral("__tempfile__mail.htm");
    if (WriteTextFile(mail, text))
      PostToMain(WM_MAILHTMLPAGE, 1, mail);
    else
      ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), mail));
  } else if (whole.contains(QLatin1String("call_help"))) {
    // Calling an unset std::function throws, so both callbacks are tested before use.
    if (ShowHelpTopic) ShowHelpTopic(HelpTopic::ThreeMonths);
  } else if (whole.contains(QLatin1String("clipboard"))) {
    if (CopyPage) CopyPage();
  } else {
    // A link to a page of the program is followed; one to nothing would empty the tab.
    return !QFileInfo(path).isFile();
  }
  return true;
}

QString TInterp3Months::Heading() const {
  const TEphem& natal = Event->Second;
  QString h = HtmlH1(GetResText(QStringLiteral("trans_012")));
  h += IsEnglish() ? QStringLiteral("<p>For  ") : QStringLiteral("<p>Pour ");
  h += QStringLiteral("<span class=\"pweight\">") + HtmlEscape(natal.Names[D_nom]) + QStringLiteral("</span><br />");
  int16_t d = 0, m = 0, y = 0, ed = 0, em = 0, ey = 0;
  JulDayToDMY(SearchStartJD, d, m, y);
  // One day is taken off so that a search ending on 1 April is headed as running to March, not
  // April.
  JulDayToDMY(SearchEndJD - 1, ed, em, ey);
  // French writes month names in lower case within a line.
  auto month = [](int n) { return IsEnglish() ? MonthNameOf(n) : MonthNameOf(n).toLower(); };
  h += QStringLiteral("Transits %1 %2 - %3 %4<br />").arg(month(m)).arg(y).arg(month(em)).arg(ey);
  QString country;
  if (AtlasService()) country = AtlasService()->CountryName(natal.Date.Place.CountryNumber);
  h += HtmlEscape(natal.Date.Place.CityName + QStringLiteral(", ") + country) + QStringLiteral("</p>");
  h += HtmlTableOpenTag(QString(), QStringLiteral("\"0\""), QString());
  // The legend shows the same four pictures that StrengthIcon chooses from.
  for (int k = 0; k < 4; ++k) {
    const QString legend = HtmlEscape(GetResText(QStringLiteral("r3m%1").arg(k)));
    h += QStringLiteral("<tr><td><img src=\"images/icons%1.png\" alt=\"%2\"  /></td><td>%2</td></tr>\r\n").arg(k + 1).arg(legend);
  }
  return h + QStringLiteral("</table><br />");
}

// An empty result means the transit is left out of the page; BuildListPage relies on this.
QString TInterp3Months::EventBlock(const TTransinfos& t) const {
  // The natal point is marked as such; the Moon moves too fast to be read over months,
  // unless both points are natal.
  if ((t.Body1 == 1 || t.Body2 == 1) && !(t.NatalFlagB && t.ToNatal)) return QString();
  const QString g1 = t.NatalFlagB ? RadixPointGlyphHtml(t.Body1) : CachedPointGlyphHtml(t.Body1);
  // The second point gets the radix glyph only when the first is not natal and ToNatal is set.
  const QString g2 = !t.NatalFlagB && t.ToNatal ? RadixPointGlyphHtml(t.Body2) : CachedPointGlyphHtml(t.Body2);
  const QString glyphs = QStringLiteral("<table class=\"plainColor padding2 class9pt\" style=\"width: 100%\"><tr><td>") +
                         g1 + AspectGlyphHtml(t.AspectType) + g2;
  const QString period =
      FormatResTextNum(2708, FormatJulDayText(0, t.StartJD), FormatJulDayText(0, t.EndJD)).toLower();
  // NatalFlagB is tested first and so decides the wording even when ToNatal is set as well.
  QString title;
  if (t.NatalFlagB)
    FormatAspectSentencePlain(t.Body1, t.Body2, t.AspectType, title, 4, 1);
  else if (t.ToNatal)
    FormatAspectSentencePlain(t.Body1, t.Body2, t.AspectType, title, 2, 4);
  else
    FormatAspectSentencePlain(t.Body1, t.Body2, t.AspectType, title, 3, 4);
  QString block = glyphs + u' ' + HtmlEscape(title) + QStringLiteral("<br /><span class=\"class9pt\">") +
                  HtmlEscape(period) + QStringLiteral("</span></td><td  style=\"float: right\">") +
                  StrengthIcon(t.Dominance) + QStringLiteral("</td></tr></table>\r\n");
  // With a second point numbered 12 or more no text is looked up and 0 is passed on. When no text
  // is read, the block is just its heading table.
  const int counter = t.Body2 >= 12 ? 0 : FindAspectTextId(false, *Event, t.Body1, t.Body2, -1);
  QString text;
  if (ReadPersonalInterpretationText(counter, QStringLiteral("Aspects"), Event->Second.Names[D_nom],
                                     SubjectTextField(Event->Second), text))
    block += QStringLiteral("<p>") + text.trimmed() + QStringLiteral("</p>\r\n");
  return block;
}

void TInterp3Months::BuildListPage() {
  DeleteOwnListPages();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The key is set on the class, not on this list, so it is set right before sorting.
  TTransitList::SetSortKey(5);
  List().Sort();
  PageText = Heading();
  // One block for each transit: the same bodies, aspect and days in orb found again
  // (the engine meets an aspect once more after a station) are not written twice.
  QStringList written;
  for (int i = 0; i < List().Count(); ++i) {
    const TTransinfos& t = List()[i];
    if (t.EventKind != TransitAspect || t.AspectType == kNoAspect) continue;
    // Ordering the two bodies makes 5 with 9 and 9 with 5 share a key. The dates are compared as
    // formatted text, not as raw Julian days.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(std::min(t.Body1, t.Body2))
                            .arg(std::max(t.Body1, t.Body2))
                            .arg(t.AspectType)
                            .arg(FormatJulDayText(0, t.StartJD), FormatJulDayText(0, t.EndJD));
    if (written.contains(key)) continue;
    const QString block = EventBlock(t);
    if (block.isEmpty()) continue;
    written << key;
    PageText += block;
  }
  if (!WriteTextFile(InterpPageFile, AccentsToHtml(PageText)))
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), InterpPageFile));
  else
    RunScript(QStringLiteral("actualizeList(%1); fpresize();").arg(JsStringLiteral(QFileInfo(InterpPageFile).fileName())));
  // Memory is released whether or not the write succeeded; from here on, printing and mailing
  // depend on the file.
  PageText.clear();
  List().Clear();
  QApplication::restoreOverrideCursor();
}
