#include "transits/gui/TransitsWindow.h"
#include "foundation/gui/FileDialogs.h"

#include "calculators/TechniqueCharts.h"

#include "foundation/PagePolicy.h"
#include "transits/gui/DlgOptionsTransits.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

#include "calculators/CalcHoraire.h"
#include "calculators/SkyEvents.h"
#include "chart/AspectTypes.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "transits/TransitListFile.h"

namespace {

TTransitsWindows::TAspectReader& AspectReader() {
  static TTransitsWindows::TAspectReader reader;
  return reader;
}

// The longest run of search steps between two turns of the event loop, in milliseconds.
constexpr qint64 kStepSliceMs = 40;

// List pages are numbered for the whole program, so that two windows never share one.
int g_listPageCounter = 0;

QString NumberText(double jd) { return QString::number(jd, 'f', 6); }

// A Julian day of the page, or nothing for a text that is no date the program can show.
bool ReadJulianDay(const QString& text, double& jd) {
  bool ok = false;
  jd = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(jd) && jd > 0 && jd < 5373484.5;  // years 1 .. 9999
}

TTransitPeriodDate PeriodDateOf(double jd) {
  int16_t d = 0, m = 0, y = 0;
  JulDayToDMY(jd, d, m, y);
  return {d, m, y, 0, 0};
}

// The glyphs' font is named once in the list page's style (ListStyle), not on every glyph:
// a year's list holds some ten thousand of them.
QString GlyphSpan(const QString& glyph, const QString& title = QString()) {
  QString span = QStringLiteral("<span class=\"glyphPlane\"");
  if (!title.isEmpty()) span += QStringLiteral(" title=\"") + HtmlEscape(title) + u'"';
  return span + u'>' + HtmlEscape(glyph) + QStringLiteral("</span>");
}

QString ListStyle() {
  return QStringLiteral("<style>\r\n  .glyphPlane { font-family: %1; }\r\n"
                        "  .listpos { padding: 0 2px; font-family: %1; font-size: 9px; }\r\n</style>\r\n")
      .arg(AstroFontName());
}

QString PointGlyph(int point) { return GlyphSpan(StyledBodyGlyphText(point)); }

QString AspectGlyph(int type) {
  if (type < 0 || type >= kNoAspect) return QString();
  QString name;
  AspectKey(type, name);
  return GlyphSpan(AspectFamilyGlyph(AspectFamily(type)), name);
}

QString SignGlyphSpan(int sign) { return GlyphSpan(SignGlyph(sign)); }

const QString kEmptyCell = QStringLiteral("<td class=\"tdaspectarian\">&nbsp;</td>\r\n");
QString PlainCell(const QString& text) {
  return QStringLiteral("<td class=\"tdaspectarian\"><span class=\"class9pt\">") + text +
         QStringLiteral("</span></td>\r\n");
}

QString HeaderCell(int width, const QString& link, const QString& textKey, bool centred = false) {
  return QStringLiteral("    <th Width=\"%1\" class=\"cell_asp cell_asp_head\"><a Href=\"%2\" title=\"%3\"%4>%5</a></th>")
      .arg(width)
      .arg(link, GetResText(QStringLiteral("arian5")),
           centred ? QStringLiteral(" style=\"text-align:center\"") : QString(),
           AccentsToHtml(GetResText(textKey)));
}

// The sort key of a column link of the heading.
int SortKeyOfColumn(const QString& c) {
  struct Column {
    const char* link;
    int key;
  };
  static const Column columns[] = {{"col10", 6}, {"col2", 2}, {"col3", 7}, {"col4", 1}, {"col5", 3},
                                   {"col6", 8},  {"col7", 0}, {"col9", 5}};
  for (const Column& col : columns)
    if (c.contains(QLatin1String(col.link))) return col.key;
  return -1;
}

// The digits ending a command ("openchart12" gives 12); -1 when there are none.
int TrailingNumber(const QString& c) {
  int i = c.size();
  while (i > 0 && c[i - 1].isDigit()) --i;
  bool ok = false;
  const int n = c.mid(i).toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

void TTransitsWindows::InstallAspectReader(TAspectReader reader) { AspectReader() = std::move(reader); }

std::unique_ptr<TTransitsWindows> TTransitsWindows::Create(TAstroEvent& chart, TWindowId windowId) {
  std::unique_ptr<TTransitsWindows> w(new TTransitsWindows());
  w->WindowId = windowId;
  if (!w->InitOnChart(chart)) return nullptr;
  w->Title = chart.Chart.Names[D_nom] + QStringLiteral("; Aspectarian");
  PostToMain(WM_STATUSTEXT, {}, w->Title);
  TOptionsTransits& o = w->Options();
  w->StartText = NumberText(JulDayOf(o.PeriodStart.Day, o.PeriodStart.Month, o.PeriodStart.Year));
  w->EndText = NumberText(JulDayOf(o.PeriodEnd.Day, o.PeriodEnd.Month, o.PeriodEnd.Year));
  if (o.Technique == 5) o.Technique = 0;
  w->TechniqueText = o.Technique >= 1 && o.Technique <= 4 ? QString::number(o.Technique) : QStringLiteral("0");
  w->Engine->ImportFlag = 0;

  // The slices follow one another as soon as the events between them have run.
  w->Timer.setInterval(0);
  w->Timer.setSingleShot(false);
  QObject::connect(&w->Timer, &QTimer::timeout, [raw = w.get()] { raw->TimerStep(); });

  if (!w->WriteDocumentPage()) return nullptr;
  return w;
}

bool TTransitsWindows::InitOnChart(TAstroEvent& chart) {
  Event = std::make_unique<TAstroEvent>();
  // The natal chart is the chart shown; the engine reads it from the second record.
  Event->LoadEphems(&chart.Chart, &chart.Chart, nullptr, nullptr, nullptr);
  Event->SetChartKind(chart.GetChartKind());
  NatalPlace = chart.Chart.Date.Place;
  Event->ComputeAspects();
  Event->CopyAspectsTo(AspectBlock, AspectCount);
  Engine = TTransits::Create(nullptr, *Event);
  return Engine != nullptr;
}

bool TTransitsWindows::WriteDocumentPage() {
  // The page of the window, from the template of the edition.
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("base_aspectarian.htm")));
  // The list's frame opens on the help, carrying the policy as every page does.
  page.replace(QStringLiteral("src=\"helptrans.htm\""),
               QStringLiteral("src=\"%1\"").arg(QFileInfo(PolicyPageCopy(LangResPath(QStringLiteral("helptrans.htm")))).fileName()));
  DocumentFile = LanguageFolder() + QStringLiteral("__tempfile__trans_doc_%1.htm").arg(WindowId);
  if (page.isEmpty() || !WriteTextFile(DocumentFile, DocumentPage(page))) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), DocumentFile));
    return false;
  }
  return true;
}

bool TTransitsWindows::AttachToWindow(TWindowId windowId) {
  if (windowId == WindowId) return true;
  // The page under the former id was written by this window alone.
  const QString former = DocumentFile;
  WindowId = windowId;
  if (!WriteDocumentPage()) return false;
  if (!former.isEmpty() && former != DocumentFile) QFile::remove(former);
  return true;
}

TTransitsWindows::~TTransitsWindows() {
  Timer.stop();
  if (Engine) {
    // The period the page showed last is the one the next window opens with.
    double s = 0, e = 0;
    if (ReadJulianDay(StartText, s)) Options().PeriodStart = PeriodDateOf(s);
    if (ReadJulianDay(EndText, e)) Options().PeriodEnd = PeriodDateOf(e);
    if (Options().Loaded()) Options().SaveViewOptions();
  }
  Engine.reset();
  Event.reset();
}

QString TTransitsWindows::DocumentPage(const QString& templateText) const {
  QString page = templateText;
  TOptionsTransits& o = *Engine->Options;
  ReplaceAllIn(QStringLiteral("/*americanDate*/"),
               QStringLiteral("americanDate=") + BoolToText(Vars.FormatCalendar == 1) + u';', page);
  ReplaceAllIn(QStringLiteral("/*ampm*/"), QStringLiteral("ampm=") + BoolToText(Vars.FormatHour != 0) + u';', page);
  ReplaceAllIn(QStringLiteral("2452020+50"), EndText, page);
  ReplaceAllIn(QStringLiteral("2452020"), StartText, page);
  ReplaceAllIn(QStringLiteral("var SelectedIndex = 0;"),
               QStringLiteral("var SelectedIndex = ") + TechniqueText + u';', page);
  ReplaceAllIn(QStringLiteral("\"closeaspectarian_\""), QStringLiteral("\"closeaspectarian_%1\"").arg(WindowId), page);
  ReplaceAllIn(QStringLiteral("<!--nconf-->"),
               QStringLiteral("<span id=\"nameconfig\">") +
                   HtmlEscape(FormatResText(QStringLiteral("cfgshown"), ConfigurationShownName(o.ConfigFileName))) +
                   QStringLiteral("</span>"),
               page);
  QStringList vaz;
  for (uint8_t v : o.VazKinds) vaz << BoolToText(v != 0);
  ReplaceAllIn(QStringLiteral("/*cb_vaz*/"),
               QStringLiteral("var cb_array = new Array(") + vaz.join(QStringLiteral(", ")) + QStringLiteral("); "),
               page);
  return page;
}

void TTransitsWindows::RunScript(const QString& script) { RunScriptInMain(script); }

void TTransitsWindows::ShowListPage(const QString& file) {
  SendToMain(WM_CHANGEIFRAME, {}, file);
  // The list shown again comes back to where its reader left it.
  if (file == ListFile && ListScroll > 0) RunScript(QStringLiteral("scrollListTo(%1)").arg(ListScroll));
}

void TTransitsWindows::SetTechnique(int n) {
  if (n >= 0 && n <= 5) Options().Technique = n;
}

double TTransitsWindows::ProgressedToLifeDate(double jd) const {
  return ::ProgressedToLifeDate(Event->Second.Date.Jjulien(), jd);
}

int TTransitsWindows::NatalAspectBetween(int a, int b) const {
  const TAsp* first = nullptr;
  const TAsp* stronger = nullptr;
  for (int i = 0; i < AspectCount && i < int(AspectBlock.size()); ++i) {
    const TAsp& x = AspectBlock[i];
    if (!((x.Point1 == a && x.Point2 == b) || (x.Point1 == b && x.Point2 == a))) continue;
    if (!first) {
      if (x.Strength > 0) first = &x;
    } else if (x.Strength > first->Strength) {
      stronger = &x;
      break;
    }
  }
  if (stronger) return stronger->AspectType;
  return first ? first->AspectType : kNoAspect;
}

bool TTransitsWindows::SetPeriodText(bool start, const QString& value) {
  double jd = 0;
  if (!ReadJulianDay(value, jd)) return false;
  (start ? StartText : EndText) = value.trimmed();
  (start ? Options().PeriodStart : Options().PeriodEnd) = PeriodDateOf(jd);
  return true;
}

bool TTransitsWindows::HandleCommand(const QString& url) {
  QString path = url;
  if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) path = FileUrlToPath(path);
  if (IsResourceFolderUrl(path)) return true;
  const QString c = path.section(u'/', -1).toLower();
  if (c.isEmpty() || c == QLatin1String("aides") || c == QLatin1String("ressources")) return true;
  if (c.contains(QLatin1String("about:blank")) || c.contains(QLatin1String(".htm"))) return false;

  if (c.contains(QLatin1String("scrollaspectarian="))) {
    // The list page reports where it was scrolled to, so that coming back from a
    // reading finds the same rows on screen.
    bool ok = false;
    const int y = c.section(QLatin1String("scrollaspectarian="), 1).trimmed().toInt(&ok);
    if (ok && y >= 0) ListScroll = y;
  } else if (c.contains(QLatin1String("typetrans"))) {
    Options().Technique = c.right(1).toInt();
    Options().SaveViewOptions();
    Options().SaveCommonSettings();
    SetTechnique(Options().Technique);
  } else if (c.contains(QLatin1String("checkbox_vaz_"))) {
    const int at = c.indexOf(QLatin1String("checkbox_vaz_")) + 13;
    const int k = c.mid(at, 1).toInt();
    if (k >= 0 && k < 4 && at + 2 < c.size()) {
      Options().VazKinds[k] = c[at + 2] == u'0';
      if (List().Count() > 0) BuildListPage();
    }
  } else if (c.contains(QLatin1String("closeaspectarian_"))) {
    const int n = TrailingNumber(c);
    const QVariant id = n >= 0 ? QVariant::fromValue(TWindowId(n)) : QVariant::fromValue(WindowId);
    PostToMain(WM_CLOSEDOCREFRESH, id, id);
  } else if (c.contains(QLatin1String("juliandatesp1-"))) {
    if (!SetPeriodText(true, c.section(QLatin1String("juliandatesp1-"), 1)))
      ShowErrorBox(GetResText(QStringLiteral("aspecta1")));
  } else if (c.contains(QLatin1String("returntolist")) || c.contains(QLatin1String("swap_old_infos"))) {
    ShowListPage(ListFile);
  } else if (c.contains(QLatin1String("juliandatespf1-"))) {
    if (!SetPeriodText(false, c.section(QLatin1String("juliandatespf1-"), 1)))
      ShowErrorBox(GetResText(QStringLiteral("aspecta1")));
  } else if (c.contains(QLatin1String("help"))) {
    RequestHelpTopic(HelpTopic::TransitList);
  } else if (c.contains(QLatin1String("listsave"))) {
    SaveList();
  } else if (c.contains(QLatin1String("close_form"))) {
    SendToMain(WM_SHOWHTMLFILE, {}, QStringLiteral("closeaspectarian_%1").arg(WindowId));
  } else if (c.contains(QLatin1String("print"))) {
    Print();
  } else if (c.contains(QLatin1String("openchart"))) {
    SelectedIndex = TrailingNumber(c);
    OpenTransitChart();
  } else if (c.contains(QLatin1String("openinterp"))) {
    SelectedIndex = TrailingNumber(c);
    OpenInterpretation();
  } else if (const int key = SortKeyOfColumn(c); key >= 0) {
    TTransitList::SetSortKey(key);
    Resort();
  } else if (c.contains(QLatin1String("parametrer"))) {
    QCoreApplication::processEvents();
    OpenOptionsDialog(true);
  } else if (c.contains(QLatin1String("openlist"))) {
    LoadList();
  } else if (c.contains(QLatin1String("opentools"))) {
    SendToMain(WM_OPENOPTIONSPAGE12);
  } else if (c.contains(QLatin1String("aspectarian_start"))) {
    Options().SaveViewOptions();
    Options().SaveCommonSettings();
    const int at = c.indexOf(QLatin1String("&jd1="));
    const int amp = at < 0 ? -1 : c.indexOf(u'&', at + 5);
    const QString s = at < 0 ? QString() : c.mid(at + 5, amp < 0 ? -1 : amp - at - 5);
    const QString e = amp < 0 ? QString() : c.mid(amp + 5);
    double sj = 0, ej = 0;
    // A period that does not read as two dates, or runs backwards, starts nothing.
    if (!ReadJulianDay(s, sj) || !ReadJulianDay(e, ej) || sj > ej) {
      ShowErrorBox(GetResText(QStringLiteral("aspecta1")));
      return true;
    }
    SetPeriodText(true, s);
    SetPeriodText(false, e);
    RunScript(QStringLiteral("startImage()"));
    StartSearch();
  } else if (c.contains(QLatin1String("aspectarian_stop")) || c.contains(QLatin1String("stop_transits"))) {
    Timer.stop();
    Stopped = 1;
    FinishSearch();
  } else {
    return false;
  }
  return true;
}

void TTransitsWindows::Resort() {
  List().RemoveDuplicates();
  List().Sort();
  List().KeepPeriod(SearchStartJD, SearchEndJD);
  BuildListPage();
}

void TTransitsWindows::StartSearch() {
  const bool keptDaily = Vars.IsDailyDate;
  Stopped = 0;
  TOptionsTransits& o = Options();
  const TTransitPeriodDate pageStart = o.PeriodStart, pageEnd = o.PeriodEnd;
  const int technique = o.Technique;
  LoadSearchOptions();
  o.Technique = technique;
  o.UpdateForPeriods();
  SearchOptionsLoaded();
  SetTechnique(technique);
  if (technique == 2) Vars.IsDailyDate = true;
  ListReady = 0;
  List().Clear();
  Engine->FirstStep = Engine->ResetAge = true;

  double s = 0, e = 0;
  ReadJulianDay(StartText, s);
  ReadJulianDay(EndText, e);
  o.PeriodStart = PeriodDateOf(s);
  o.PeriodEnd = PeriodDateOf(e);
  if (technique == 1) {
    // One day of ephemeris for each year of life: the period's years on that scale.
    const double natal = Event->Second.Date.Jjulien();
    const int natalYear = Event->Second.Date.Year();
    s = natal + (o.PeriodStart.Year - natalYear);
    e = natal + (o.PeriodEnd.Year - natalYear);
  }
  // The engine's first step only fills its position tables; the directions make that
  // step a year after the start, so they start two years early (the list keeps the period).
  if (technique >= 2 && technique <= 4) {
    o.PeriodStart.Year -= 2;
    o.PeriodStart.Day = std::min<int>(o.PeriodStart.Day, MonthLengthOf(o.PeriodStart.Month, o.PeriodStart.Year));
  } else if (technique == 5) {
    o.PeriodStart = PeriodDateOf(s - 1);
  }
  if (UsePredefinedPlace && Vars.utiliservillepredefinie && technique == 0) {
    const tcity place = ToCity(Vars.VillePredefine);
    Event->Chart.Date.SetCity(place);
    Event->Second.Date.SetCity(place);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Engine->SetActivePoints();
  Engine->SetStartDate(technique);
  if (technique == 0 && o.Eclipses) EclipsesInPeriod(s, e);
  Engine->ComputeStep();
  o.PeriodStart = pageStart;
  o.PeriodEnd = pageEnd;
  CurrentJD = Engine->WorkEphem.Date.Jjulien();
  SearchStartJD = s;
  SearchEndJD = e;
  Timer.start();
  Vars.IsDailyDate = keptDaily;
}

void TTransitsWindows::TimerStep() {
  if (MainWindowClosing() || Stopped) {
    Timer.stop();
    return;
  }
  if (CurrentJD > SearchEndJD) return;
  // The timer is off while the steps run: a step may let messages run, so steps never nest.
  Timer.stop();
  // As many days as fit in a slice short enough for the window to stay responsive (a stop
  // asked for is seen between two slices); the progress is shown once per slice.
  QElapsedTimer slice;
  slice.start();
  do {
    AdvanceOneStep();
  } while (!Stopped && CurrentJD < SearchEndJD && !slice.hasExpired(kStepSliceMs));
  const double shown = Options().Technique == 1 ? ProgressedToLifeDate(CurrentJD) : CurrentJD;
  QString progress = FormatJulDayText(1, shown);
  if (!PendingImports.isEmpty()) progress += QStringLiteral(" - (%1)").arg(PendingImports.size() + 1);
  RunScript(QStringLiteral("setdate(%1)").arg(JsStringLiteral(progress)));
  if (Stopped) return;  // a stop command ran during the step and finished the list
  if (CurrentJD >= SearchEndJD) {
    RunScript(GetResText(QStringLiteral("arian17")));
    Timer.stop();
    if (PendingImports.isEmpty()) RunScript(QStringLiteral("stop()"));
    Engine->ImportFlag = 0;
  } else {
    Timer.start();
  }
}

void TTransitsWindows::LoadSearchOptions() { Options().LoadViewOptions(); }

void TTransitsWindows::AdvanceOneStep() {
  try {
    Engine->ComputeStep();
    CurrentJD = Engine->WorkEphem.Date.Jjulien();
  } catch (const std::exception&) {
    // A date the ephemeris cannot compute is passed over.
    CurrentJD += 1;
    Engine->WorkEphem.Date.SetJjulien(CurrentJD);
    Event->Chart.Date.SetJjulien(CurrentJD);
  }
}

void TTransitsWindows::FinishSearch() {
  Stopped = 1;
  Timer.stop();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  ListReady = 1;
  List().RemoveDuplicates();
  List().Sort();
  List().KeepPeriod(SearchStartJD, SearchEndJD);
  List().RemoveDuplicates();
  BuildListPage();
  Event->Second.Date.SetCity(NatalPlace);
}

void TTransitsWindows::EclipsesInPeriod(double s, double e) {
  const TEphem keptChart = Event->Chart, keptSecond = Event->Second;
  int16_t d = 0, m = 0, ys = 0, ye = 0;
  JulDayToDMY(s, d, m, ys);
  JulDayToDMY(e, d, m, ye);
  for (int y = ys; y <= ye + 1; ++y) {
    try {
      std::vector<TEclipseEntry> solar, lunar;
      SolarEclipseSearch(*Event, y, solar);
      for (const TEclipseEntry& x : solar)
        if (x.JulDay >= s && x.JulDay <= e) Engine->AddSolarEclipse(x.Type, x.JulDay);
      LunarEclipseSearch(*Event, y, lunar);
      for (const TEclipseEntry& x : lunar)
        if (x.JulDay >= s && x.JulDay <= e) Engine->AddLunarEclipse(x.Type, x.JulDay);
    } catch (const std::exception&) {
      // A year the ephemeris cannot search is left out; the others still count.
    }
  }
  Event->Chart = keptChart;
  Event->Second = keptSecond;
}

QString TTransitsWindows::PositionSpan(double lon) const {
  const TAngleParts a = SplitLongitude(lon, TShownTo::Minute);
  return QStringLiteral("<span class=\"listpos\">%1&deg;%2&nbsp;%3&#8242;</span>")
      .arg(a.Degrees, 2, 10, QChar(u'0'))
      .arg(SignGlyph(a.Sign))
      .arg(a.Minutes, 2, 10, QChar(u'0'));
}

QString TTransitsWindows::ListTableOpening() const {
  // The list is cut into several tables (see BuildListPage): their columns line up because
  // every one lays out at the same widths, whatever its rows hold; the last column shown
  // takes what is left.
  static constexpr int widths[TTransitSettings::kColumnCount] = {24, 24, 84, 78, 30, 60, 78, 128, 44, 88, 76, 0};
  const TOptionsTransits& o = *Engine->Options;
  QString columns;
  int least = 0;
  for (int col = 0; col < TTransitSettings::kColumnCount; ++col) {
    if (!o.Columns(col)) continue;
    columns += widths[col] > 0 ? QStringLiteral("<col style=\"width: %1px\">").arg(widths[col]) : QStringLiteral("<col>");
    least += widths[col] > 0 ? widths[col] : 160;
  }
  return QStringLiteral(
             "<table border=\"1\" class=\"tablestyleborder listtable\" width=\"98%\" style=\"width: 98%; "
             "min-width: %1px; spacing: 1px; border-collapse: collapse; border: 1px solid #99F\" >\r\n<colgroup>")
             .arg(least) +
         columns + QStringLiteral("</colgroup>\r\n");
}

QString TTransitsWindows::HeadingRows() const {
  if (!ListReady) return QString();
  const TEphem& natal = Event->Second;
  QString h = HtmlH2(QStringLiteral("Aspectarian"));
  h += IsEnglish() ? QStringLiteral("<p>For  ") : QStringLiteral("<p>Pour ");
  h += QStringLiteral("<span class=\"pweight\">") + AccentsToHtml(HtmlEscape(natal.Names[D_nom])) +
       QStringLiteral("</span><br />");
  h += FormatJulDayText(2, SearchStartJD) + QStringLiteral(" - ") + FormatJulDayText(2, SearchEndJD) +
       QStringLiteral("<br />");
  QString country;
  if (AtlasService()) country = AtlasService()->CountryName(natal.Date.Place.CountryNumber);
  h += AccentsToHtml(HtmlEscape(natal.Date.Place.CityName + QStringLiteral(", ") + country)) + QStringLiteral("</p>");
  h += ListTableOpening() +
       QStringLiteral("  <thead  class=\"tablestyleborder\"><tr nowrap  "
                      "align=\"center\" valign=\"middle\" \r\n             class=\"cell_asp cell_asp cell_asp_head\" >\r\n");
  const TOptionsTransits& o = *Engine->Options;
  const QString blank = QStringLiteral("    <th Width=\"16\" class=\"cell_asp cell_asp_head\">&nbsp;</th>");
  struct Column {
    int width;
    const char* link;
    const char* key;
    bool centred;
  };
  static const Column columns[] = {{77, "Col2", "arian6", false},  {70, "Col3", "arian7", false},
                                   {20, "Col4", "arian8", true},   {56, "Col5", "arian9", false},
                                   {70, "Col6", "arian7", false},  {126, "Col7", "arian11", false},
                                   {30, "Col7", "arian12", false}, {86, "Col9", "arian13", false},
                                   {65, "Col10", "arian14", false}};
  for (int col = 0; col < TTransitSettings::kColumnCount; ++col) {
    if (!o.Columns(col)) continue;
    if (col < 2) {
      h += blank;
    } else if (col < 11) {
      const Column& x = columns[col - 2];
      h += HeaderCell(x.width, QLatin1String(x.link), QLatin1String(x.key), x.centred);
    } else {
      h += QStringLiteral("    <th align=\"left\" Width=\"40%\" class=\"cell_asp cell_asp_head\">") +
           AccentsToHtml(GetResText(QStringLiteral("arian15"))) + QStringLiteral("</th>\r\n");
    }
  }
  return h + QStringLiteral("  </tr></thead><tbody> \r\n");
}

QString TTransitsWindows::EventRow(int n, const TTransinfos& t) const {
  const TOptionsTransits& o = *Engine->Options;
  if (t.ChartKind >= 91 && t.ChartKind <= 94 && !o.VazKinds[t.ChartKind - 91]) return QString();
  const bool english = IsEnglish();
  const bool aspect = t.EventKind == TransitAspect;
  const int technique = o.Technique;
  const QString retro = QStringLiteral("&nbsp;") + RetrogradeGlyph();
  QString row = QStringLiteral("\r\n<tr class=\"aspectarian_bg tablestyleborder\">");
  auto on = [&](int column) { return o.Columns(column - 1) != 0; };
  auto lifeDate = [&](double jd) { return technique == 1 ? ProgressedToLifeDate(jd) : jd; };

  if (on(1))
    row += QStringLiteral("<td class=\"tdaspectarian\"><a href=\"openchart%1\"><img src=\"images/carte3.png\" width=\"16\" "
                          "height=\"16\" alt=\"%2\" border=\"0\"></a></td>\r\n")
               .arg(n - 1)
               .arg(english ? QStringLiteral("Open the transit's chart") : QStringLiteral("Ouvrir la carte du transit"));
  if (on(2))
    row += aspect ? QStringLiteral("<td class=\"tdaspectarian\"><a href=\"openinterp%1\"><img "
                                   "src=\"images/btn_showinterp.png\" alt=\"%2\" border=\"0\"></a></td>\r\n")
                        .arg(n - 1)
                        .arg(english ? QStringLiteral("Display the interpretation")
                                     : QStringLiteral("Afficher l'interpr&eacute;tation du transit"))
                  : kEmptyCell;
  if (on(3)) {
    row += QStringLiteral("<td class=\"tdaspectarian\"><p>") + PointGlyph(t.Body1) +
           QStringLiteral(" <p align=\"left\" style=\"padding-left: 4px\">");
    if (t.Retro1 && t.EventKind != TransitStationDirect && t.EventKind != TransitStationRetrograde) row += retro;
    if (t.House1 > 1) row += u' ' + HouseName(t.House1);
    row += QStringLiteral("</p></td>\r\n");
  }
  if (on(4)) {
    if (t.EventKind == TransitStationDirect)
      row += QStringLiteral("<td class=\"tdaspectarian\">") + DirectGlyph() + u' ' + PositionSpan(t.Lon1) +
             QStringLiteral("</td>");
    else if (t.EventKind == TransitStationRetrograde)
      row += QStringLiteral("<td class=\"tdaspectarian\">") + RetrogradeGlyph() + u' ' + PositionSpan(t.Lon1) +
             QStringLiteral("</td>");
    else if (t.EventKind == TransitEclipse)
      row += PlainCell(AccentsToHtml(GetResText(QStringLiteral("Eclip"))));
    else
      row += PlainCell(PositionSpan(t.Lon1));
  }
  if (on(5))
    row += aspect && t.AspectType != kNoAspect
               ? PlainCell(QStringLiteral("<span style=\"text-align: center\">") + AspectGlyph(t.AspectType) +
                           QStringLiteral("</span>"))
               : kEmptyCell;
  if (on(6)) {
    if (aspect) {
      QString marks;
      if (t.Retro2) marks += retro;
      if (t.House2 > 1) marks += u' ' + HouseName(t.House2);
      row += QStringLiteral("<td class=\"tdaspectarian\"%1><p class=\"class9pt\">%2 %3</p></td>\r\n")
                 .arg(t.ToNatal || t.NatalFlagB ? QStringLiteral(" bgcolor=\"#D0E6E1\"") : QString(),
                      PointGlyph(t.Body2), marks);
    } else if (t.EventKind == TransitHouseIngress) {
      row += PlainCell(HtmlEscape(HouseName(t.HouseNumber)));
    } else if (t.EventKind == TransitSignIngress) {
      row += PlainCell(SignGlyphSpan(SignOfLongitude(t.Lon2 + 0.000001)));
    } else {
      row += kEmptyCell;
    }
  }
  if (on(7)) {
    if (t.EventKind == TransitStationDirect || t.EventKind == TransitStationRetrograde)
      row += kEmptyCell;
    else if (t.EventKind == TransitEclipse)
      row += PlainCell(HtmlEscape(t.Text));
    else
      row += QStringLiteral("<td class=\"tdaspectarian\">") + PositionSpan(t.Lon2) + QStringLiteral("</td>\r\n");
  }
  if (on(8)) row += PlainCell(FormatJulDayText(1, technique == 1 ? lifeDate(t.ExactJD) : t.ExactJD - t.ZoneOffset));
  if (on(9)) {
    const double d = technique == 1 ? lifeDate(t.ExactJD) : t.ExactJD;
    const double y = (d - Event->Second.Date.GetTrueJulDay()) / 365.25;
    row += PlainCell(QStringLiteral("%1 <span class=\"sup\" style=\"font-size:8pt \">%2</span>")
                         .arg(int(std::trunc(y)))
                         .arg(int(std::trunc((y - std::trunc(y)) * 365.25 / 30.43))));
  }
  // The primary directions give no orb dates for some aspects: the row stops there.
  const QString earlyEnd = kEmptyCell + kEmptyCell + kEmptyCell + QStringLiteral("</tr>\r\n");
  const bool spans = t.EventKind == TransitAspect || t.EventKind == TransitHouseIngress;
  if (on(10)) {
    if (technique == 2 && t.StartJD == 0) return row + earlyEnd;
    row += spans && t.StartJD != 0 ? PlainCell(FormatJulDayText(0, lifeDate(t.StartJD))) : kEmptyCell;
  }
  if (on(11)) {
    if (technique == 2 && t.EndJD == 0) return row + earlyEnd;
    row += spans && t.AspectType != kNoAspect && t.EndJD != 0 ? PlainCell(FormatJulDayText(0, lifeDate(t.EndJD)))
                                                               : kEmptyCell;
  }
  if (on(12)) {
    const int natal = aspect ? NatalAspectBetween(t.Body1, t.Body2) : kNoAspect;
    row += natal != kNoAspect ? PlainCell(AspectGlyph(natal)) : kEmptyCell;
  }
  return row + QStringLiteral("</tr>\r\n");
}

void TTransitsWindows::DeleteOwnListPages() {
  // Another transit list's pages are its own: it may come back to them after a reading.
  for (const QString& written : ListPages) QFile::remove(written);
  ListPages.clear();
}

void TTransitsWindows::BuildListPage() {
  const QString folder = LanguageFolder();
  DeleteOwnListPages();
  List().RemoveDuplicates();
  List().Sort();
  // A year's list holds thousands of rows, more than a browser lays out in a second. The
  // first screenfuls go in the heading's table, which shows at once; the others follow in
  // parts of their own table each, which the browser lays out only as they come near the
  // screen (the page's style sheet). Every row is in the page from the start: a search in
  // the page, the print and the row count see the whole list.
  constexpr int kFirstRows = 60, kPartRows = 100;
  // A part's height before the browser lays it out, so that the scroll bar is about right.
  constexpr int kRowHeightGuess = 24;
  const QString tableEnd = QStringLiteral("\r\n</tbody>\r\n</table>\r\n");
  const QString shellText = ReadPageTemplate(LangResPath(QStringLiteral("transits_list.htm")));
  const qsizetype at = shellText.indexOf(QLatin1String("<!--list-->"));
  QString page = at < 0 ? QString() : shellText.left(at);
  page.reserve(shellText.size() + List().Count() * 1200);
  const qsizetype bodyStart = page.size();
  page += ListStyle() + HeadingRows();
  int inTable = 0;
  bool inPart = false;
  for (int i = 0; i < List().Count(); ++i) {
    const QString row = EventRow(i + 1, List()[i]);
    if (row.isEmpty()) continue;
    if (inTable == (inPart ? kPartRows : kFirstRows)) {
      page += tableEnd;
      if (inPart) page += QStringLiteral("</div>\r\n");
      const int rows = std::min<int>(kPartRows, List().Count() - i);
      page += QStringLiteral("<div class=\"listpart\" style=\"contain-intrinsic-size: auto %1px\">\r\n")
                  .arg(rows * kRowHeightGuess) +
              ListTableOpening() + QStringLiteral("<tbody>\r\n");
      inTable = 0;
      inPart = true;
    }
    page += row;
    ++inTable;
  }
  page += tableEnd;
  if (inPart) page += QStringLiteral("</div>\r\n");
  std::replace(page.begin() + bodyStart, page.end(), QChar(0), QChar(u' '));
  if (at >= 0) page += QStringView(shellText).mid(at + 11);
  ListFile = folder + QStringLiteral("__TempFile__Transits%1.htm").arg(++g_listPageCounter);
  ListPages << ListFile;
  ListScroll = 0;
  // A page of the moment, written again from the list whenever needed: no need to wait
  // for the disk as a user's file does.
  QFile file(ListFile);
  const QByteArray bytes = page.toUtf8();
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  file.close();
  if (!written) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), ListFile));
    return;
  }
  if (List().Count() == 0)
    ShowListPage(PolicyPageCopy(LangResPath(QStringLiteral("helptrans.htm"))));
  else if (Engine->ImportFlag)
    ShowListPage(PolicyPageCopy(LangResPath(QStringLiteral("importaspectarian_finished.htm"))));
  else
    ShowListPage(ListFile);
}

void TTransitsWindows::OpenTransitChart() {
  if (SelectedIndex < 0 || SelectedIndex >= List().Count()) return;
  const TTransinfos t = List()[SelectedIndex];
  if (t.ExactJD == 0) return;
  PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(Engine->ChartOfEvent(t, 106)), QVariant::fromValue(WindowId));
}

void TTransitsWindows::OpenInterpretation() {
  if (SelectedIndex < 0 || SelectedIndex >= List().Count()) {
    ShowErrorBox(GetResText(QStringLiteral("arian16")));
    return;
  }
  CurrentRecord = List()[SelectedIndex];
  if (!AspectReader()) {
    ShowErrorBox(GetResText(QStringLiteral("errinterppage")));
    return;
  }
  const QString page = AspectReader()(*Event, CurrentRecord.Body1, CurrentRecord.Body2, CurrentRecord.AspectType);
  QFile file(page);
  if (page.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    ShowErrorBox(GetResText(QStringLiteral("errinterppage")));
    return;
  }
  QString html = QString::fromUtf8(file.readAll());
  file.close();
  QFile bar(LangResPath(QStringLiteral("BarreEtatInterp.txt")));
  const QString header = QStringLiteral("<div style=\"padding: 3mm; background-image: url(css/img/blanc-trans.png)\">") +
                         (bar.open(QIODevice::ReadOnly) ? QString::fromUtf8(bar.readAll()) : QString()) +
                         QStringLiteral("</div>");
  const int body = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
  const int close = body < 0 ? -1 : html.indexOf(u'>', body);
  if (close >= 0) html.insert(close + 1, header);
  InterpFile = page;
  if (!WriteTextFile(InterpFile, html)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), InterpFile));
    return;
  }
  ShowListPage(InterpFile);
}

void TTransitsWindows::OpenOptionsDialog(bool ask) {
  if (!EditTransitOptions(Options())) return;
  RunScript(QStringLiteral("document.getElementById(\"nameconfig\").textContent = %1")
                .arg(JsStringLiteral(FormatResText(QStringLiteral("cfgshown"),
                                                   ConfigurationShownName(Options().ConfigFileName)))));
  if (ask && AskYesNo(GetResText(QStringLiteral("arian19"))) == mrYes) RunScript(QStringLiteral("start()"));
}

void TTransitsWindows::Print() {
  if (List().Count() == 0) {
    ShowErrorBox(GetResText(QStringLiteral("arian18")));
    return;
  }
  PostToMain(WM_PRINTHTMLFILE, 1, ListFile);
}

void TTransitsWindows::SaveList() {
  const QString chosen = ChooseSaveFile
                             ? ChooseSaveFile()
                             : AskSaveFileName(nullptr, GetResText(QStringLiteral("arian2")), InDocumentsFolder(),
                                                            QStringLiteral("Aspectarian (*.aspt)"));
  if (chosen.isEmpty()) return;
  QString path = chosen;
  if (QFileInfo(path).suffix().compare(QLatin1String("aspt"), Qt::CaseInsensitive) != 0)
    path = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".aspt");
  if (!SaveListTo(path)) ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
}

bool TTransitsWindows::SaveListTo(const QString& path) { return SaveTransitListFile(path, List()); }

void TTransitsWindows::LoadList() {
  const QString path = ChooseOpenFile ? ChooseOpenFile()
                                      : AskOpenFileName(nullptr, GetResText(QStringLiteral("arian1")),
                                                                     InDocumentsFolder(), QStringLiteral("Aspectarian (*.aspt)"));
  if (!path.isEmpty()) LoadListFrom(path);
}

bool TTransitsWindows::LoadListFrom(const QString& path) {
  TTransitList read;
  read.NatalChart = List().NatalChart;
  if (LoadTransitListFile(path, read) != TTransitListRead::Ok) {
    // The list shown stays: a file that is no list changes nothing.
    ShowErrorBox(FormatResText(QStringLiteral("errtransitlist"), QFileInfo(path).fileName()));
    return false;
  }
  List() = read;
  // The kinds of the symbolic points are not stored: the rows read back have none, so
  // every one shows whatever the switches say, and the user's switches stay as they were.
  SearchStartJD = -1e9;
  SearchEndJD = 1e9;
  if (List().Count() > 0) {
    SearchStartJD = List()[0].ExactJD;
    SearchEndJD = SearchStartJD;
    for (int i = 0; i < List().Count(); ++i) {
      SearchStartJD = std::min(SearchStartJD, List()[i].ExactJD);
      SearchEndJD = std::max(SearchEndJD, List()[i].ExactJD);
    }
  }
  ListReady = 1;
  BuildListPage();
  return true;
}
