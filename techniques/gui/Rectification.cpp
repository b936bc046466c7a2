/*
 * Tests a birth time against dated life events: typed lines become events, the category of each
 * event gets a set of significator points, and the events are matched with the planetary periods
 * of the chart. Commands from the page enter through HandleCommand, which fills Lines and the date
 * of Event and then calls ApplyNewTime to recompute the chart and refresh the periods, positions
 * and analysis. Results go back as HTML files in the language folder, opened by short scripts run
 * in the page. Event, Lines, Events and CategorySets are shared by these steps, so Lines must be
 * current before Compute, and CategorySets filled before MatchEvents.
 */
#include "techniques/gui/Rectification.h"

#include "calculators/ChartQueries.h"
#include "chart/ChartAnalysis.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/IndianPeriods.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>
#include <cmath>

namespace {

// Numbers of the periods and positions pages and of the frame pages, for the program's run.
int gPageCounter = 0;
// Advances once for each window built, while the page counter advances at each refresh of the
// periods or the positions.
int gFrameCounter = 0;

const QString kIniGroup = QStringLiteral("Rectification");

QString IniPath() { return LangResPath(QStringLiteral("rectif.ini")); }

// The page script and the date parsers both take the order from here, so they agree on whether 3/4
// is 3 April or 4 March.
bool MonthFirst() { return Vars.FormatCalendar == 1; }

// The sidereal zodiac for the length of one computation of the window.
class TSiderealForComputation {
 public:
  // The old value is kept before the switch is set, and nesting works: with the user's value
  // false, Compute keeps false, MatchEvents inside it keeps and restores true, and the end of
  // Compute's block restores false.
  TSiderealForComputation() : kept_(Vars.Opts[0]) { Vars.Opts[0] = true; }

 private:
  TKeptValue<bool> kept_;
};

// A value of the page's commands: the text after `keyword` and one character more.
QString ValueAfter(const QString& command, const QString& keyword) {
  // "checkbox2=false" with keyword "checkbox2" is cut at 0 + 9 + 1 and gives "false". An absent
  // keyword or nothing behind it gives an empty text, which the check box commands read as on.
  const qsizetype at = command.indexOf(keyword);
  return at < 0 ? QString() : command.mid(at + keyword.size() + 1);
}

}  // namespace

// When events are not kept, `lines` is left exactly as the caller passed it, neither filled nor
// cleared.
void ReadRectifSettings(bool& keepEvents, bool& eventsSpan, std::array<QString, RectifCategoryCount>& lines) {
  QSettings ini(IniPath(), QSettings::IniFormat);
  ini.beginGroup(kIniGroup);
  keepEvents = ini.value(QStringLiteral("cb1"), true).toBool();
  // "cb2" counts only when "cb1" is off; kept events force the span to false here.
  eventsSpan = keepEvents ? false : ini.value(QStringLiteral("cb2"), true).toBool();
  if (!keepEvents) return;
  // Keys belong to categories, not to input lines, so the stored texts stay with their category
  // even if the order of the lines changes.
  for (int line = 0; line < RectifCategoryCount; ++line)
    lines[size_t(line)] =
        ini.value(QLatin1String(RectifCategories()[size_t(kRectifLineCategory[size_t(line)])].IniKey)).toString();
}

// The lines are written even with keepEvents off, but the next read takes them only if "cb1" is
// on.
void WriteRectifSettings(bool keepEvents, bool eventsSpan, const std::array<QString, RectifCategoryCount>& lines) {
  QSettings ini(IniPath(), QSettings::IniFormat);
  ini.beginGroup(kIniGroup);
  for (int line = 0; line < RectifCategoryCount; ++line)
    ini.setValue(QLatin1String(RectifCategories()[size_t(kRectifLineCategory[size_t(line)])].IniKey),
                 lines[size_t(line)]);
  ini.setValue(QStringLiteral("parallaxe"), keepEvents);
  ini.setValue(QStringLiteral("cb1"), keepEvents);
  ini.setValue(QStringLiteral("cb2"), eventsSpan);
}

void DeleteRectifPages() {
  // LangResPath resolves a file name, so a dummy "x" is resolved just to obtain its folder.
  const QDir folder(QFileInfo(LangResPath(QStringLiteral("x"))).absolutePath());
  // Three underscores mark the numbered pages of NextPageFile, two the analysis pages of
  // MatchEvents.
  for (const QString& name :
       folder.entryList({QStringLiteral("__TempFile___Rectif*.htm"), QStringLiteral("__TempFile__Rectif*.htm")}, QDir::Files))
    QFile::remove(folder.filePath(name));
}

// All work is done on the window's own Event; the origin window gets a result only through
// ApplyToOrigin. Event is declared before Hierarchy, which works on it, and is therefore destroyed
// after it.
TRectification::TRectification(TAstroEvent& chart, const QString& originTitle) : OriginTitle(originTitle) {
  // The chart and its second record are both the natal state of the chart shown.
  Event.LoadEphems(&chart.Second, &chart.Second, chart.Wheel3, chart.Wheel4, chart.Wheel5);
  TabName = GetResText(QStringLiteral("recw1"));
  TabTitle = GetResText(QStringLiteral("recw2")) + ChartDescription(&chart.Chart);
  // The significators follow the window's own chart, so that a new birth time moves them
  // with the houses (and a closed origin window leaves nothing behind).
  Hierarchy = std::make_unique<THierarchieSignificateurs>(false, Event);
  // No script runs during construction, so the caller can still replace this default before Opened
  // sends the first one.
  RunScript = [](const QString& script) { RunScriptInMain(script); };

  FramePage = LangResPath(QStringLiteral("__TempFile__Rectification_%1.html").arg(gFrameCounter++));
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("base_rectifPP.html")));
  page.replace(QStringLiteral("/*americanDate*/"),
               QStringLiteral("americanDate=") + BoolToText(MonthFirst()) + QStringLiteral(";"));
  WriteTextFile(FramePage, page);
}

TRectification::~TRectification() {
  DeleteRectifPages();
  WriteRectifSettings(KeepEvents, EventsSpan, Lines);
  PostNoChartCheck();
}

void TRectification::Run(const QString& script) {
  // Calling an empty std::function would throw, so a window without a runner drops its scripts.
  if (RunScript) RunScript(script);
}

QString TRectification::PageName(const QString& file) { return QFileInfo(file).fileName(); }

QString TRectification::NextPageFile() {
  // A number is handed out once in a run, so two windows open together do not write to the same
  // page.
  return LangResPath(QStringLiteral("__TempFile___Rectif%1.htm").arg(gPageCounter++));
}

// The window number goes to the page first, and the settings are read before the boxes that show
// them. Events is still empty at this point, so the closing ShowPeriods also runs the first
// Compute.
void TRectification::Opened(TWindowId id, int index) {
  WindowId = id;
  WindowIndex = index;
  Run(QStringLiteral("setNumWindow(%1); ").arg(index));
  ReadRectifSettings(KeepEvents, EventsSpan, Lines);
  if (KeepEvents) ShowEventLines();
  Run(QStringLiteral("setCheckBoxes(%1, %2);").arg(BoolToText(KeepEvents), BoolToText(EventsSpan)));
  ShowDateBox(Event.Chart.Date.GetTrueJulDay());
  // With events held the periods cover the whole span from the birth, whatever the box says.
  EventsSpan = std::all_of(Lines.begin(), Lines.end(), [](const QString& l) { return l.trimmed().isEmpty(); });
  ChartDatePlace = ChartDatePlaceText(Event.Chart);
  Run(QStringLiteral("$('#inf1').html(%1);").arg(JsStringLiteral(ChartDatePlace)));
  ShowPositions();
  ShowPeriods();
}

bool TRectification::ReportBadLines(const std::vector<int>& badLines) {
  if (badLines.empty()) return true;
  QStringList captions;
  for (int line : badLines) captions << RectifCaption(kRectifLineCategory[size_t(line)]);
  // The dates of the other lines (and those before the fault) are kept.
  ShowErrorBox(FormatResText(QStringLiteral("invadate"), captions.join(QStringLiteral(", "))) + u'\n' +
               GetResText(QStringLiteral("Rect_7")));
  return false;
}

void TRectification::ParseEvents() {
  std::vector<int> bad;
  // The leading :: picks the free function; inside the class the plain name would find this
  // method, which takes no arguments.
  Events = ::ParseEvents(Lines, MonthFirst(), &bad);
  ReportBadLines(bad);
}

// Builds one significator set per event category, then matches. The inner block ends the sidereal
// switch before the periods and glyphs are shown.
void TRectification::Compute() {
  ParseEvents();
  {
    TSiderealForComputation sidereal;
    if (!Event.Analysis) Event.Analysis = CreateChartAnalysis();
    if (Event.Analysis) {
      // The analysis works through a pointer to its chart, so it is set to this window's copy
      // before Build.
      Event.Analysis->Event = &Event;
      Event.Analysis->Build();
    }
    for (const TRectifEvent& e : Events) {
      const TRectifCategory& c = RectifCategories()[size_t(e.Category)];
      // The rule must be parsed before Evaluate, and the sets read below belong to this rule until
      // the next event replaces them. Two events of one category compute the same set twice, which
      // changes nothing.
      Hierarchy->ParseRule(c.RuleLine);
      Hierarchy->Evaluate();
      TRectifSet set = Hierarchy->LeadingSignificators | Hierarchy->Significators;
      // Category 3 adds the divisional exaltation set where the others add the divisional dignity
      // set; a negative ExtraPoint means the category has no further point.
      set |= e.Category == 3 ? Hierarchy->DivisionalExaltationSet : Hierarchy->DivisionalDignitySet;
      if (c.ExtraPoint >= 0) set.set(size_t(c.ExtraPoint));
      CategorySets[size_t(e.Category)] = set;
      // Cleared after each event so that a divisional chart chosen by one rule does not carry over
      // into the next.
      Hierarchy->DivisionalChart = 0;
    }
    MatchEvents();
  }
  if (!Events.empty()) ShowPeriods();
  ShowCategoryGlyphs();
}

// Expects CategorySets to be filled already, and adds the nodes to them before comparing with the
// periods.
void TRectification::MatchEvents() {
  TSiderealForComputation sidereal;
  // A node within 2 degrees of a planet Sun to Saturn acts for it in every set that holds it.
  for (int node : {10, 11}) {
    TRectifSet agents;
    // The limit is strict: a planet at 10.0 and a node at 11.9 degrees are 1.9 apart and count,
    // while a distance of exactly 2.0 does not.
    for (int p = 0; p <= 6; ++p)
      if (AngularDistance(Event.GetLongitude(p), Event.GetLongitude(node)) < 2.0) agents.set(size_t(p));
    if (agents.none()) continue;
    for (TRectifSet& set : CategorySets)
      if ((set & agents).any()) set.set(size_t(node));
  }
  ChartDatePlace = ChartDatePlaceText(Event.Chart);
  Run(QStringLiteral("$('#inf1').html(%1);").arg(JsStringLiteral(ChartDatePlace)));
  if (!Event.Cycles) Event.Cycles = std::make_unique<TcyclesHindous>(Event);
  Event.Cycles->CreateDasaExpert();
  std::vector<TRectifPeriod> periods;
  // Without a dasa the list of periods stays empty, and the report is still written and opened.
  if (const TDasa* dasa = Event.Cycles->Expert()) periods = RectifPeriodsOf(*dasa);
  TstringListA header;
  Event.ChartHeaderHtml(true, header, false, false);
  LastMatch = MatchRectifEvents(Events, periods, CategorySets, header);
  AnalysisPage = LangResPath(QStringLiteral("__TempFile__Rectif%1.htm").arg(QRandomGenerator::global()->bounded(10000)));
  WriteTextFile(AnalysisPage, AccentsToHtml(LastMatch.Report.join(QStringLiteral("\r\n"))));
  Run(QStringLiteral("openAnalyse(%1);").arg(JsStringLiteral(PageName(AnalysisPage))));
}

// Compute calls back here only when it has found events, and then the first line no longer calls
// Compute, so the recursion stops after one turn.
void TRectification::ShowPeriods() {
  if (Events.empty()) Compute();
  ParseEvents();
  double from = 0, to = 0;
  if (EventsSpan && !Events.empty()) {
    double first = Events.front().JulDay, last = first;
    for (const TRectifEvent& e : Events) first = std::min(first, e.JulDay), last = std::max(last, e.JulDay);
    // The span runs from one year of 365.25 days before the earliest event to five such years
    // (1826.25 days) after the latest. The events come in line order, not date order, hence the
    // search for both ends.
    from = first - 365.25;
    to = last + 1826.25;
  } else {
    const double birth = Event.Second.Date.Jjulien();
    from = birth - 2;
    // Covers a full cycle of 120 years in the user's year length: with 365.25 days that is 43830
    // days after the birth.
    to = birth + 120 * Vars.DureeAnneeCycleIndien;
  }
  if (!Event.Cycles) Event.Cycles = std::make_unique<TcyclesHindous>(Event);
  Event.Cycles->CreateDasaExpert();
  TConstructInfos infos;
  infos.SetChart(&Event);
  {
    // The display level is a global setting shared with other windows; it is 2 only inside this
    // block and then put back.
    TKeptValue<int32_t> level(Vars.CyclesHindousAfficher);
    Vars.CyclesHindousAfficher = 2;
    infos.WritePlanetaryPeriods(false, false, from, to, 0, false, false);
  }
  QString body = infos.Builder.GetText();
  ExtractHtmlBody(body, false);
  PeriodsPage = NextPageFile();
  WriteTextFile(PeriodsPage, QStringLiteral("<p>") + body + QStringLiteral("</p>"));
  Run(QStringLiteral("openPeriodes(%1);").arg(JsStringLiteral(PageName(PeriodsPage))));
}

void TRectification::ShowPositions() {
  // The positions in the user's own zodiac: the window switches to the sidereal one only
  // while it computes.
  PositionsPage = NextPageFile();
  TConstructInfos infos;
  infos.SetChart(&Event);
  infos.SetFileName(PositionsPage);
  {
    TKeptValue<bool> declinations(Vars.OptionChartDrawDecl);
    Vars.OptionChartDrawDecl = false;
    infos.BuildPositionsPage();
  }
  // The builder writes a whole page to the file. It is read back, reduced to its body and written
  // again under the same name with the note added; an unreadable file leaves just the note.
  QString body = ReadTextFile(PositionsPage).value_or(QString());
  ExtractHtmlBody(body, false);
  int strongest = -1;
  // Only a strength above 75 counts, and a tie keeps the earlier point: strengths 75, 82 and 82
  // select the second one.
  double best = 75.0;
  for (int p = 0; p <= 14; ++p) {
    if (!IsPointActive(p)) continue;
    const double s = MaxAspectStrength(Event, p, 16);
    if (s > best) best = s, strongest = p;
  }
  const QString note = strongest >= 0 ? FormatResText(QStringLiteral("AspAsc"), CachedPointGlyphHtml(strongest))
                                      : GetResText(QStringLiteral("noaasc"));
  WriteTextFile(PositionsPage, body + QStringLiteral("<p>") + AccentsToHtml(note) + QStringLiteral("</p>"));
  Run(QStringLiteral("openPositions(%1);").arg(JsStringLiteral(PageName(PositionsPage))));
}

void TRectification::ShowCategoryGlyphs() {
  for (int line = 0; line < RectifCategoryCount; ++line) {
    // The page numbers its boxes by input line while the sets are stored by category, so the table
    // translates between them.
    const TRectifSet& set = CategorySets[size_t(kRectifLineCategory[size_t(line)])];
    QString glyphs;
    for (int p = 0; p <= 29; ++p)
      if (set.test(size_t(p))) glyphs += LittlePointGlyphHtml(p, 1);
    Run(QStringLiteral("drawPlanes(%1, %2);").arg(line).arg(JsStringLiteral(glyphs)));
  }
}

void TRectification::ShowEventLines() {
  QStringList values;
  // Each line is quoted as a script literal, so quotes typed by the user cannot break the array.
  for (const QString& line : Lines) values << JsStringLiteral(line);
  Run(QStringLiteral("setInputBoxes([%1]);").arg(values.join(u',')));
}

void TRectification::ShowDateBox(double julDay) {
  const TSplitJulDay d = SplitJulDay(julDay);
  Run(QStringLiteral("setDateBox(%1, %2, %3, %4, %5, %6);")
          .arg(d.day)
          .arg(d.month)
          .arg(d.year)
          .arg(d.hour)
          .arg(d.minutes)
          .arg(d.seconds));
}

// Expects the new birth date to be in Event already, as ReadBirthTime leaves it. The block
// restores the zodiac before the pages are built.
void TRectification::ApplyNewTime() {
  {
    TSiderealForComputation sidereal;
    // ReadBirthTime sets only the Julian day, so the true Julian day is brought level with it
    // before the chart is recomputed.
    Event.Chart.Date.SetTrueJulDay(Event.Chart.Date.Jjulien());
    ResetChart(Event, false);
    Event.Chart.Modified = true;
    if (Event.Analysis) {
      Event.Analysis->Event = &Event;
      Event.Analysis->Build();
    }
  }
  ShowPeriods();
  ShowPositions();
  Compute();
}

bool TRectification::SaveEvents(const QString& file) { return SaveRectifEvents(file, Lines); }

bool TRectification::LoadEvents(const QString& file) {
  // Starts from the present lines, so a line the loader does not set keeps its text. What was read
  // is shown even when the file was not read whole.
  std::array<QString, RectifCategoryCount> read = Lines;
  const bool whole = LoadRectifEvents(file, read);
  Lines = read;
  ShowEventLines();
  if (!whole) ShowErrorBox(FormatResText(QStringLiteral("errRectFile"), PageName(file)));
  return whole;
}

void TRectification::ReadBirthTime(const QStringList& items) {
  // A missing or non-numeric field counts as 0. The time becomes a fraction of a day: 18 h 30 min
  // 0 s is 18.5 / 24, about 0.7708.
  auto item = [&](int i) { return i < items.size() ? items[i].trimmed().toInt() : 0; };
  Event.Chart.Date.SetJjulien(JulDayOf(item(0), item(1), item(2)) +
                              (item(3) + item(4) / 60.0 + item(5) / 3600.0) / 24.0);
}

// Replaces every line: a value missing from the list is normalised as an empty text, so a short
// list clears the remaining lines.
void TRectification::TakeLines(const QStringList& values) {
  const QString prompt = GetResText(QStringLiteral("EnterDates"));
  for (int line = 0; line < RectifCategoryCount; ++line)
    Lines[size_t(line)] = NormaliseEventLine(line < values.size() ? QUrl::fromPercentEncoding(values[line].toUtf8()) : QString(), prompt);
}

// Commands are recognised by a contained word, so the order of the tests matters: "close" comes
// last because "calc_and_close" contains it. True means the command was taken, even if its input
// was refused.
bool TRectification::HandleCommand(const QString& command) {
  if (command.contains(QLatin1String("call_help"))) {
    if (ShowHelpTopic) ShowHelpTopic(HelpTopic);
    return true;
  }
  if (command.contains(QLatin1String("checkbox2"))) {
    const QString value = ValueAfter(command, QStringLiteral("checkbox2"));
    EventsSpan = value != QLatin1String("false");
    if (!EventsSpan) Run(QStringLiteral("getValuesInputBoxes()"));
    ShowPeriods();
    return true;
  }
  if (command.contains(QLatin1String("checkbox1"))) {
    KeepEvents = ValueAfter(command, QStringLiteral("checkbox1")) != QLatin1String("false");
    return true;
  }
  if (command.contains(QLatin1String("sendedtext"))) {
    // The form is field=name&text, as in "sendedtext=abc&12". The cut to 200 characters comes
    // before decoding, so "%20" counts as three; an unknown field name changes no line.
    const QString value = ValueAfter(command, QStringLiteral("sendedtext")).left(200);
    const qsizetype amp = value.indexOf(u'&');
    const QString field = amp < 0 ? value : value.left(amp);
    for (int c = 0; c < RectifCategoryCount; ++c)
      if (field == QLatin1String(RectifCategories()[size_t(c)].PageField))
        Lines[size_t(RectifLineOfCategory(c))] = QUrl::fromPercentEncoding((amp < 0 ? QString() : value.mid(amp + 1)).toUtf8());
    return true;
  }
  const bool apply = command.contains(QLatin1String("calc_and_close"));
  if (apply || command.contains(QLatin1String("send_date_rect"))) {
    const QStringList items =
        ValueAfter(command, apply ? QStringLiteral("calc_and_close") : QStringLiteral("send_date_rect")).split(u'&');
    if (apply) {
      ReadBirthTime(items);
      Computed = true;
      Vars.ClearInfosRectification = KeepEvents;
      // The chart is recomputed before its record is handed over, so the origin window receives
      // the new state and not just a new date.
      ApplyNewTime();
      if (ApplyToOrigin) ApplyToOrigin(OriginTitle, Event.Chart);
      PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(WindowId), QVariant::fromValue(WindowId));
      return true;
    }
    // Fields 0 to 5 hold the date and time; the event lines start at field 6.
    TakeLines(items.mid(6));
    if (std::all_of(Lines.begin(), Lines.end(), [](const QString& l) { return l.isEmpty(); })) return true;
    std::vector<int> bad;
    for (int line = 0; line < RectifCategoryCount; ++line)
      if (!Lines[size_t(line)].isEmpty()) {
        // The probe only tests whether the line reads, so its category 0 is irrelevant and its
        // events are thrown away. A bad line stops the command before the birth time is touched.
        std::vector<TRectifEvent> probe;
        if (ParseEventLine(Lines[size_t(line)], 0, MonthFirst(), probe) != TRectifDate::Taken) bad.push_back(line);
      }
    if (!ReportBadLines(bad)) return true;
    ReadBirthTime(items);
    ApplyNewTime();
    Run(QStringLiteral(" openLink(2);"));
    return true;
  }
  if (command.contains(QLatin1String("openclic"))) {
    const QString file = AskEventFile ? AskEventFile(false) : QString();
    // Loading only fills the lines and boxes; the analysis stays as it was until the next
    // computation.
    if (!file.isEmpty()) LoadEvents(file);
    return true;
  }
  if (command.contains(QLatin1String("getedit="))) {
    TakeLines(ValueAfter(command, QStringLiteral("getedit")).split(u'&'));
    return true;
  }
  if (command.contains(QLatin1String("editboxes="))) {
    TakeLines(ValueAfter(command, QStringLiteral("editboxes")).split(u'&'));
    if (std::all_of(Lines.begin(), Lines.end(), [](const QString& l) { return l.isEmpty(); })) {
      ShowErrorBox(GetResText(QStringLiteral("errRect1")));
      return true;
    }
    const QString file = AskEventFile ? AskEventFile(true) : QString();
    if (!file.isEmpty() && !SaveEvents(file))
      ShowErrorBox(FormatResText(QStringLiteral("errRectFile"), PageName(file)));
    return true;
  }
  if (command.contains(QLatin1String("close"))) {
    PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(WindowId), QVariant::fromValue(WindowId));
    return true;
  }
  return false;
}
