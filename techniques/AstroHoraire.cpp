#include "techniques/AstroHoraire.h"

#include "calculators/CalcHoraire.h"
#include "calculators/ChartQueries.h"
#include "calculators/PassageSearches.h"
#include "chart/AspectPairs.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/OrbSets.h"
#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "printing/ChartImages.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The temporary files of the horary windows, numbered for the program's run.
int gHoraryCounter = 0;

QString Para(const QString& text) { return QStringLiteral("<p>") + text + QStringLiteral("</p>"); }

double WithinSign(double longitude) { return FloatMod(longitude, 30.0); }

// Width of a house: from its cusp to the next one.
double HouseArcWidth(TAstroEvent& chart, int house) {
  const double from = chart.GetLongitude(31 + house);
  const double to = chart.GetLongitude(31 + (house % 12) + 1);
  return FloatMod(to - from, 360.0);
}

// Saturn or a node conjunct with (types 0 and 1) or opposite (type 2) the Ascendant.
bool IsAscendantAffliction(const TAsp& a) {
  return (a.Point1 == 6 || a.Point1 == 10 || a.Point1 == 11) && a.Point2 == 16 && a.AspectType >= 0 &&
         a.AspectType <= 2;
}

class TWaitCursor {
 public:
  TWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      set_ = true;
    }
  }
  ~TWaitCursor() {
    if (set_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool set_ = false;
};

}  // namespace

std::optional<THoraryQuestion> ParseHoraryQuestion(const QString& line) {
  if (line.size() < 4) return std::nullopt;
  bool ok = false;
  const int house = line.left(2).trimmed().toInt(&ok);
  if (!ok || house < 1 || house > 12) return std::nullopt;
  return THoraryQuestion{house, line.mid(3).trimmed()};
}

std::vector<THoraryQuestion> ReadHoraryQuestions() {
  std::vector<THoraryQuestion> list;
  const std::optional<QString> text = ReadTextFile(LangResPath(QStringLiteral("Quest.txt")));
  if (!text) return list;
  for (QString line : text->split(u'\n')) {
    line.remove(u'\r');
    if (const std::optional<THoraryQuestion> q = ParseHoraryQuestion(line)) list.push_back(*q);
  }
  return list;
}

TAstroHoraire::TAstroHoraire(const tcity& city, int questionIndex, int house, double julDay)
    : QuestionIndex(questionIndex), House(std::clamp(house, 1, 12)), City(city), JulDay(julDay) {
  const std::vector<THoraryQuestion> questions = ReadHoraryQuestions();
  if (questionIndex >= 0 && questionIndex < int(questions.size())) Question = questions[size_t(questionIndex)].Text;
  Title = GetResText(QStringLiteral("_19035"));
  Compute();
}

TAstroHoraire::~TAstroHoraire() { PostNoChartCheck(); }

void TAstroHoraire::Compute() {
  // The horary chart is tropical, in the horary house system; the settings come back on
  // every way out of the computation.
  TKeptValue<bool> zodiac(Vars.Opts[0]);
  TKeptValue<int32_t> houses(Vars.UsedDomification);
  TKeptValue<bool> returnSearch(Vars.BOOLarray[3]);
  Vars.Opts[0] = false;
  Vars.UsedDomification = Vars.horaryDomification < 0 ? 6 : Vars.horaryDomification;
  SetupChart();
  SortPlanets();
  BuildJudgement();
  WritePage();
}

void TAstroHoraire::SetupChart() {
  TTrueDate& date = Event.Chart.Date;
  date.SetCity(City);
  date.PlaceLatitude = City.Latitude;
  date.PlaceLongitude = City.Longitude;
  date.LastLocalJulDay = 0;
  TAstroEvent::InvalidateZodiacCache();
  Vars.BOOLarray[3] = false;
  Event.Chart.Kind = 109;
  date.SetTrueJulDay(JulDay);
  date.SetJjulien(JulDay);
  date.SetJjulien(GetLocalJulDay(date));
  Event.Chart.StatusByte = 0;
  Event.Chart.Label = FormatResTextNum(2634, FormatJulDayText(1, JulDay));
  {
    TCalcHoraire calc(Event, 0, 0, 109);
    calc.Calculate();
  }
  Event.SetChartKind(109);
  Event.Work.AspectRefresh = -1;
  Event.ComputeAspects();
  Orbes().SelectForKind(109, false);
  Event.Chart.Names[D_nom] = FormatResTextNum(2693, IntToRoman(House));
  // The second record keeps the horary chart as cast: every date search starts from it.
  AssignEphems(Event, Event.Chart, Event.Chart);
  Event.Chart.Kind = 109;
}

void TAstroHoraire::SortPlanets() {
  PlanetCount = 0;
  for (int p = 0; p <= 11; ++p)
    if (IsPointActive(p)) Planets[size_t(PlanetCount++)] = TDegreePoint{WithinSign(Event.GetLongitude(p)), uint8_t(p)};
  std::stable_sort(Planets.begin(), Planets.begin() + PlanetCount,
                   [](const TDegreePoint& a, const TDegreePoint& b) { return a.Degree < b.Degree; });
}

bool TAstroHoraire::IsRadical() {
  Faults.reset();
  const bool narrowSeventh = HouseArcWidth(Event, 7) < 30.0;
  if (HouseOfPoint(Event, 6) == 7 && narrowSeventh && HouseMaster(Event, 1) != 6) Faults.set(1);
  if (HouseOfPoint(Event, 11) == 7 && narrowSeventh) Faults.set(2);
  if (HouseOfPoint(Event, 10) == 7 && narrowSeventh) Faults.set(3);
  MoonVoid = IsMoonVoidOfCourse(Event);
  if (MoonVoid) Faults.set(4);
  const double ascendant = WithinSign(Event.GetLongitude(16));
  if (ascendant > 27.0 || ascendant <= 3.0) Faults.set(5);
  // The querent's planet under the Sun's beams: 359° and 1° are 2° apart.
  if (QuerentSignificator != 0) {
    const double apart = AngularDistance(Event.GetLongitude(QuerentSignificator), Event.GetLongitude(0));
    if (apart <= (QuerentSignificator == 2 ? 2.0 : 4.0)) Faults.set(6);
  }
  const int count = std::min<int>(Event.Work.AspectCount, int(Event.Aspects.size()));
  for (int i = 0; i < count; ++i)
    if (IsAscendantAffliction(Event.Aspects[size_t(i)])) Faults.set(7);
  return Faults.none();
}

QStringList TAstroHoraire::RadicalFaultTexts() {
  QStringList texts;
  const auto name = [](int p) { return HtmlEscape(PointNameRaw(p)); };
  if (Faults.test(1)) texts << FormatResText(QStringLiteral("ahor_f1"), HouseName(7));
  // The true node, then the mean one, as the tests run.
  for (const auto& [fault, point] : {std::pair{2, 11}, std::pair{3, 10}})
    if (Faults.test(size_t(fault))) texts << FormatResText(QStringLiteral("ahor_f2"), HouseName(7), name(point));
  if (Faults.test(4)) texts << GetResText(QStringLiteral("Void"));
  if (Faults.test(5)) texts << FormatResText(QStringLiteral("ahor_f5"), AngleMinuteText(WithinSign(Event.GetLongitude(16))));
  if (Faults.test(6)) {
    const int q = QuerentSignificator;
    texts << FormatResText(QStringLiteral("ahor_f6"),
                           AngleMinuteText(AngularDistance(Event.GetLongitude(q), Event.GetLongitude(0))),
                           QString::number(q == 2 ? 2 : 4), name(q));
  }
  if (Faults.test(7)) {
    QStringList points;
    const int count = std::min<int>(Event.Work.AspectCount, int(Event.Aspects.size()));
    for (int i = 0; i < count; ++i) {
      const TAsp& a = Event.Aspects[size_t(i)];
      if (IsAscendantAffliction(a) && !points.contains(name(a.Point1))) points << name(a.Point1);
    }
    texts << FormatResText(QStringLiteral("ahor_f7"), points.join(QStringLiteral(", ")));
  }
  return texts;
}

void TAstroHoraire::RestoreChart() { CopyEphem(&Event.Second, &Event.Chart); }

double TAstroHoraire::PassageDate(int point, double longitude) {
  RestoreChart();
  const double jd = FindPassageDate(Event, point, Event.Second.Date.Jjulien(), longitude);
  RestoreChart();
  return jd;
}

double TAstroHoraire::ExitDate(int point) {
  RestoreChart();
  const int sign = int(std::floor(FloatMod(Event.GetLongitude(point), 360.0) / 30.0)) + 1;
  return PassageDate(point, FloatMod(30.0 * sign, 360.0));
}

QString TAstroHoraire::LocalDateText(double utJulDay) {
  return FormatJulDayText(0, ClockJulDayOfUt(Event.Second.Date, utJulDay));
}

double TAstroHoraire::SameDegreeDay(int point) {
  RestoreChart();
  const double start = Event.Second.Date.Jjulien();
  double found = start;
  try {
    std::vector<double> a(1024), b(1024);
    for (int i = 0; i < 1024; ++i) a[size_t(i)] = WithinSign(ComputeOnePoint(Event, point, start + i));
    for (int i = 0; i < 1024; ++i) b[size_t(i)] = WithinSign(ComputeOnePoint(Event, point, start + 1024 + i));
    bool done = false;
    for (int i = 1; i < 1024 && !done; ++i)
      for (int j = 1; j < 1024; ++j)
        if (a[size_t(i)] > b[size_t(j)] && a[size_t(i - 1)] < b[size_t(j - 1)] &&
            std::fabs(a[size_t(i)] - b[size_t(j - 1)]) < 14.0) {
          found = start + i;
          done = true;
          break;
        }
  } catch (...) {
    found = start;
  }
  RestoreChart();
  return found;
}

void TAstroHoraire::AddLineOnce(const QString& line) {
  if (!Lines.contains(line)) Lines << line;
}

void TAstroHoraire::BuildJudgement() {
  const TWaitCursor wait;
  Lines.clear();
  VerdictA = false;
  ExitQuerent = ExitQuesited = SameDegree = MeetingDate = LastPointDate = 0;
  TTrueDate& date = Event.Chart.Date;
  Lines << QStringLiteral("<p><span style=\"font-weight : bold\">") +
               FormatResTextNum(2673, FormatJulDayText(2, date.GetTrueJulDay())) + QStringLiteral("</span><br />");
  Lines << HtmlEscape(GetPlaceStr(date, 0)) + QStringLiteral(", ") + HtmlEscape(GetPlaceStr(date, 3)) +
               QStringLiteral("<br />");
  Lines << QStringLiteral("<p style=\"font-style: italic\">") + AccentsToHtml(GetResText(QStringLiteral("ahor3"))) +
               QStringLiteral("</p>");
  Lines << Para(FormatResTextNum(2676, IntToRoman(House), HtmlEscape(Question)));

  // The wheel, beside the judgement.
  ImageFile = LangResPath(QStringLiteral("__TempFile__BaseastroH%1.png").arg(gHoraryCounter));
  SaveChartImage(nullptr, Event, ChartRotationAngle(Event, 0, false), 80, ImageFile, true);

  QuerentSignificator = uint8_t(HouseMaster(Event, 1));
  QuesitedSignificator = uint8_t(HouseMaster(Event, House));
  const auto glyph = [](int p) { return CachedPointGlyphHtml(p); };
  if (!IsRadical()) {
    Lines << Para(GetResTextNum(2692));
    // Each rule that forbids the judgement, named with what the chart shows of it.
    for (const QString& reason : RadicalFaultTexts()) Lines << Para(reason);
    BodyText = Lines.join(QStringLiteral("\r\n"));
    return;
  }
  Lines << Para(GetResText(QStringLiteral("ahor_radical")));
  const double ascendant = WithinSign(Event.GetLongitude(16));
  if (ascendant < 3.5 || ascendant >= 26.5) Lines << Para(GetResTextNum(2677));
  int q = QuerentSignificator, a = QuesitedSignificator;
  Lines << Para(FormatResTextNum(2678, glyph(q), glyph(a), IntToRoman(House)));
  if (q == a || !HasAspectBetween(Event, q, a)) {
    q = 1;
    QuerentSignificator = 1;
    Lines << Para(GetResText(QStringLiteral("ahor2")));
  }
  ExitQuerent = ExitDate(q);
  ExitQuesited = ExitDate(a);
  const bool separating = IsAspectSeparating(Event, q, a);
  if ((q == 1 || a == 1) && separating) ExitQuesited += 20;
  const TAsp* aspect = AspectBetween(Event, q, a);
  VerdictA = ExitQuesited < ExitQuerent || (aspect && aspect->Applying) || !separating;
  Lines << QStringLiteral("<p>") + GetResTextNum(VerdictA ? 2681 : 2682);
  if (a == q)
    Lines << Para(GetResText(QStringLiteral("ahor1")));
  else if (VerdictA)
    Lines << Para(FormatResTextNum(2683, glyph(a), glyph(q)));
  else
    Lines << Para(FormatResTextNum(2684, glyph(a), glyph(q), glyph(q)));

  if (!VerdictA) {
    if (a != 1) {
      RestoreChart();
      const int moonSign = int(std::floor(FloatMod(Event.GetLongitude(1), 360.0) / 30.0)) + 1;
      const double eq = PassageDate(q, FloatMod(30.0 * moonSign, 360.0));
      const double ea = ExitDate(a);
      if (ea > eq && ea - eq < 1000) {
        Lines << Para(GetResTextNum(2919));
        MeetingDate = PassageDate(1, Event.GetLongitude(a));
        Lines << Para(FormatResTextNum(2685, LocalDateText(MeetingDate)));
      } else {
        Lines << Para(GetResTextNum(2686));
      }
    }
  } else {
    SameDegree = SameDegreeDay(a);
    Lines << Para(FormatResTextNum(2687, LocalDateText(SameDegree)));
    MeetingDate = PassageDate(a, Event.GetLongitude(q));
    if (MeetingDate > 0) AddLineOnce(Para(FormatResTextNum(2687, LocalDateText(MeetingDate))));
    if (PlanetCount > 0) {
      LastPointDate = PassageDate(a, Event.GetLongitude(Planets[size_t(PlanetCount - 1)].Point));
      if (LastPointDate > 0) AddLineOnce(Para(FormatResTextNum(2688, LocalDateText(LastPointDate))));
    }
    const auto degreeOf = [&](int p) -> std::optional<double> {
      for (int i = 0; i < PlanetCount; ++i)
        if (Planets[size_t(i)].Point == p) return Planets[size_t(i)].Degree;
      return std::nullopt;
    };
    const std::optional<double> dq = degreeOf(q), da = degreeOf(a);
    if (dq && da) {
      const int n = std::abs(int(std::trunc(*da - *dq)));
      Lines << Para(n == 0 ? GetResTextNum(2689) : n == 1 ? GetResTextNum(2690) : FormatResTextNum(2691, n));
    }
  }
  RestoreChart();
  BodyText = Lines.join(QStringLiteral("\r\n"));
}

void TAstroHoraire::WritePage() {
  ++gHoraryCounter;
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("Baseastrohoraire.htm")));
  page.replace(QStringLiteral("<!--texte-->"), BodyText);
  page.replace(QStringLiteral("%font%"), FontSizeStyle9());
  page.replace(QStringLiteral("<!--img-->"),
               QStringLiteral("<center><img id=\"crt\" style=\"vertical-align: middle; position: absolute;\" src=\"%1\" "
                              "width=\"%2\" height=\"%3\"/></center>")
                   .arg(HtmlEscape(QFileInfo(ImageFile).fileName()))
                   .arg(LastImageWidth)
                   .arg(LastImageHeight));
  PageFile = LangResPath(QStringLiteral("__TempFile___ah%1.htm").arg(gHoraryCounter));
  WriteTextFile(PageFile, page);
  ++gHoraryCounter;
}

bool TAstroHoraire::HandleCommand(const QString& command) {
  bool handled = false;
  if (command.contains(QLatin1String("print"))) {
    const QString file = LangResPath(QStringLiteral("__TempFile___astroh.htm"));
    const double height = LastImageWidth > 0 ? LastImageHeight * 13.0 / LastImageWidth : 13.0;
    QString page = HtmlPageHeader(QStringLiteral("Astro horaire"), QString(), true, QString());
    page += BodyText;
    page += QStringLiteral("<center><img src=\"%1\" style=\"text-align: center; padding-top : 1.5cm; width: 13.0cm; "
                           "height: %2cm\" /></center>")
                .arg(HtmlEscape(QFileInfo(ImageFile).fileName()), QString::number(height, 'f', 1));
    page += QStringLiteral("</body></html>");
    WriteTextFile(file, page);
    PostToMain(WM_PRINTTEXT, 0, Title + QChar(0x00A6) + file);
    handled = true;
  }
  if (command.contains(QLatin1String("close"))) {
    PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(WindowId), QVariant::fromValue(WindowId));
    return true;
  }
  if (command.contains(QLatin1String("call_help"))) {
    if (ShowHelpTopic) ShowHelpTopic(HelpTopic);
    return true;
  }
  if (command.contains(QLatin1String("openchart"))) {
    // The chart is tropical: a user of the sidereal zodiac is asked first.
    if (Vars.Opts[0] && AskYesNo(GetResText(QStringLiteral("ahor_sidereal"))) != mrYes) return true;
    PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(Event.Second), QVariant::fromValue(WindowId));
    return true;
  }
  return handled;
}
