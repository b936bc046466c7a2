// The names of a chart window's temporary files, the header fragments of its page
// and the date moves of its date box.
#include "mainwindow/ThemesList.h"

#include "calculators/AstroCalculs.h"
#include "calculators/DirectedCharts.h"
#include "calculators/VazPhases.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartLabels.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"

namespace {

// The header of one wheel is written from that wheel's chart: the window's chart and its
// julian day are put back when the scope ends, whatever happened in between.
class TChartStateKept {
public:
  explicit TChartStateKept(TAstroEvent& event) : event_(event) {
    event_.BackupEphems();
    event_.Chart.Date.SaveJulDay();
  }
  ~TChartStateKept() {
    event_.Chart.Date.RestoreJulDay();
    event_.RestoreEphems();
  }
  TChartStateKept(const TChartStateKept&) = delete;
  TChartStateKept& operator=(const TChartStateKept&) = delete;

private:
  TAstroEvent& event_;
};

// The name as it enters a key: no path characters, plain lower case, no quotes.
QString KeyName(const QString& name, bool stripPath) {
  QString s = stripPath ? StripPathChars(name) : name;
  s = FoldLowerForSearch(s);
  s.remove(u'"');
  s.remove(u'\'');
  s.remove(QChar(0x2019));
  return s;
}

// The Julian day with 15 significant digits and an exponent, as the keys are stored.
QString ExponentText(double x) { return QString::number(x, 'E', 14); }

// Dots become commas, then the whole key is made one file name (no case folding): a city
// holding "/" stays in the name, and a long name and place are cut with a hash of the
// whole key, so that two charts never share their files.
QString FinishKey(QString key) {
  key.replace(u'.', u',');
  return SafeFileKey(key);
}

// Makes wheel n the chart of the chart object for the length of one key or header,
// and puts the records back whatever happens.
class TWheelAsChart {
public:
  TWheelAsChart(TAstroEvent& event, int wheel) : event_(event) {
    if (wheel < 1 || wheel > 4) return;
    TEphem* w = wheel == 1 ? &event.Second : wheel == 2 ? event.Wheel3 : wheel == 3 ? event.Wheel4 : event.Wheel5;
    if (!w) {
      missing_ = true;
      return;
    }
    event.SaveEphemsTo(saved_);
    saving_ = true;
    CopyEphem(w, &event.Chart);
  }
  ~TWheelAsChart() {
    if (saving_) event_.RestoreEphemsExcept(saved_, -1);
    for (PEphem& p : saved_) DisposeEphem(p);
  }
  TWheelAsChart(const TWheelAsChart&) = delete;
  TWheelAsChart& operator=(const TWheelAsChart&) = delete;
  bool Missing() const { return missing_; }

private:
  TAstroEvent& event_;
  PEphem saved_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  bool saving_ = false;
  bool missing_ = false;
};

QString CountryNameOf(int number) {
  TAtlasService* atlas = AtlasService();
  return atlas ? atlas->CountryName(number) : QString();
}

// The eight header lines of the chart as it stands (wheel already made the chart).
// `files`: the lines of the header files; otherwise those of the page's header block.
std::array<QString, 8> HeaderLines(TAstroEvent& event, bool files) {
  std::array<QString, 8> l;
  TEphem& c = event.Chart;
  const int kind = c.Kind;
  QString name = c.Names[D_nom];
  if (c.VariantType > 0) name += QStringLiteral(" (") + DivChartAbbrev(c.VariantType) + u')';
  l[0] = name;
  const bool comparison = IsInKindSet(kind) && kind != 79 && kind != 80 && kind != 144;
  auto place = [&](TEphem& e) { return GetPlaceStr(e.Date, 0) + QStringLiteral(", ") + GetPlaceStr(e.Date, 3); };
  if (kind == 68 || kind == 69) {
    l[1] = FormatIn(c.Date, 0, 5);
    l[2] = place(c);
    l[3] = QStringLiteral(" ");
    l[4] = event.Second.Names[D_nom];
    l[5] = FormatIn(event.Second.Date, 0, 5);
    l[6] = GetPlaceStr(event.Second.Date, 0) + QStringLiteral(", ") +
           CountryNameOf(event.Second.Date.Place.CountryNumber);
    return l;
  }
  if (comparison) {
    l[1] = ChartKindName(kind);
    l[2] = files ? GetResTextNum(2313) : QString();
    l[3] = (Language() == LangEnglish ? QStringLiteral("Zodiac : ") : QStringLiteral("Zodiaque : ")) +
           ZodiacName(Vars.SVPUsed);
    if (files) {
      const int system = (kind >= 136 && kind <= 138) ? 11 : EphemHouseSystem(c);
      l[4] = QStringLiteral("Domification : ") + HouseSystemName(system, ShowHouseSystemNote(c));
    }
    l[5] = (kind == 143 || kind == 166) ? QStringLiteral(" ") : c.Label;
    return l;
  }
  l[1] = FormatIn(c.Date, 0, 5);
  l[2] = ChartKindLabel(&c);
  l[3] = CapitalizeFirst(ZodiacName(Vars.SVPUsed)) + QStringLiteral(" — ") +
         HouseSystemName(EphemHouseSystem(c), ShowHouseSystemNote(c));
  if (kind == 79 || kind == 80 || kind == 144) {
    l[4] = GetResTextNum(2349);
  } else {
    l[4] = place(c);
    static const int symbolicDated[] = {122, 131, 135, 136, 137, 138, 139, 140, 141, 142, 145, 151,
                                        152, 161, 163, 169, 172, 173, 212, 214};
    if (files) {
      l[4] += u' ';
      if (std::find(std::begin(symbolicDated), std::end(symbolicDated), kind) != std::end(symbolicDated))
        l[4] += GetResTextNum(16603);
    }
  }
  l[5] = GetPlaceStr(c.Date, 1) + u' ' + GetPlaceStr(c.Date, 2);
  l[6] = GetResTextNum(20139) + u' ' + GetPlaceStr(c.Date, 4);
  l[7] = GetResTextNum(2350) + u' ' + c.Names[Tp_sideral];
  return l;
}

}  // namespace

QString ChartStateFileKey(int, int wheel, TAstroEvent& chart, int selectedPoint, int pageNumber) {
  TWheelAsChart asChart(chart, wheel);
  if (asChart.Missing()) return QString();
  TEphem& e = chart.Chart;
  if (pageNumber == -2) pageNumber = -1;
  // Joined rather than formatted: a name holding "%2" must stay text.
  const QString key = QStringList{QString::number(wheel),
                                  KeyName(e.Names[D_nom], true),
                                  QString::number(chart.Work.ImageSize),
                                  ExponentText(e.Date.TrueJulDay),
                                  KeyName(e.Date.Place.CityName, false),
                                  QString::number(e.Date.Place.CountryNumber),
                                  QString::number(int(e.Kind)),
                                  QString::number(e.VariantType),
                                  QString::number(int(Vars.ChartType)),
                                  QString::number(pageNumber),
                                  QString::number(selectedPoint),
                                  QString::number(Vars.Opts[0] ? 1 : 0),
                                  QString::number(Vars.UsedDomification),
                                  QString::number(DesignVersion())}
                          .join(u'_');
  return FinishKey(key);
}

QString ChartShortFileKey(int, int wheel, TAstroEvent& chart) {
  TWheelAsChart asChart(chart, wheel);
  if (asChart.Missing()) return QString();
  TEphem& e = chart.Chart;
  const QString key = QStringList{QString::number(wheel),
                                  KeyName(e.Names[D_nom], true),
                                  QString::number(wheel),
                                  ExponentText(e.Date.TrueJulDay),
                                  KeyName(e.Date.Place.CityName, false),
                                  QString::number(e.Date.Place.CountryNumber),
                                  QString::number(int(e.Kind))}
                          .join(u'_');
  return FinishKey(key);
}

QString PageRelativeUrl(const QString& path) {
  QString url = path;
  if (url.toLower().contains(QLatin1String("ressources")) && !url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
    url = PathToFileUrl(url);
  // The folder's address in the form PathToFileUrl gives every page address.
  QString folder = PathToFileUrl(LanguageFolder());
  if (!folder.endsWith(u'/')) folder += u'/';
  ReplaceAllIn(folder, QString(), url);
  return url;
}

QString TThemesList::WheelStateKey(int index, int wheel) {
  if (!IsFormChart(-1) || !IsValidIndex(Resolve(index))) return QString();
  T_chartWin_* w = ChartWinAt(index);
  if (!w || !w->Event) return QString();
  TAstroEvent& event = *w->Event;
  const int aspects = w->PanelAspects[size_t(std::clamp(wheel, 0, 4))];
  if (wheel == 0) return ChartStateFileKey(index, 0, event, event.Chart.SelectedPoint, aspects);
  TWheelAsChart asChart(event, wheel);
  if (asChart.Missing()) return QString();
  return ChartStateFileKey(index, wheel, event, event.Chart.SelectedPoint, aspects);
}

QString TThemesList::WheelShortKey(int index, int wheel) {
  if (!IsFormChart(-1) || !IsValidIndex(Resolve(index))) return QString();
  T_chartWin_* w = ChartWinAt(index);
  if (!w || !w->Event) return QString();
  if (wheel == 0) return ChartShortFileKey(index, 0, *w->Event);
  TWheelAsChart asChart(*w->Event, wheel);
  if (asChart.Missing()) return QString();
  return ChartShortFileKey(index, wheel, *w->Event);
}

void TThemesList::WriteHeaderTextFile(const QString& suffix, const QString& key, const QString& content) {
  SaveStrToFile(LangResPath(QStringLiteral("__tempfile__") + key + suffix + QStringLiteral(".txt")), content);
}

void TThemesList::WriteWheelHeaderFiles(int index, int wheel) {
  index = Resolve(index);
  if (!IsValidIndex(index)) return;
  T_chartWin_* w = ChartWinAt(index);
  if (!w || !w->Event) return;
  TAstroEvent& event = *w->Event;
  const bool savedSidereal = Vars.Opts[0];
  const TKeptValue layoutKept(Vars.Charts_kind);
  const TKeptValue siderealKept(Vars.Opts[0]);
  if (event.Chart.Kind == 122 && (Vars.Charts_kind == 0 || Vars.Charts_kind == 5 || Vars.Charts_kind == 6))
    Vars.Charts_kind = 3;
  const int wheels = w->LastPanelIndex() + 1;
  if (w->ShowsNavamsaPanel())
    Vars.Charts_kind = 0;
  else if (w->ShowsSinglePanel())
    Vars.Charts_kind = 1;
  TRecTheme& rec = Record(index);
  for (int j = 0; j < wheels; ++j) {
    if (wheel != -1 && j != wheel) continue;
    const QString shortKey = WheelShortKey(index, j);
    const QString longKey = WheelStateKey(index, j);
    const TChartStateKept kept(event);
    TWheelAsChart asChart(event, j);
    if (asChart.Missing()) continue;
    tcity place;
    event.Chart.Date.GetCity(place);
    event.Chart.Date.PlaceLatitude = place.Latitude;
    event.Chart.Date.PlaceLongitude = place.Longitude;
    if (event.Chart.Kind == 109 && Vars.HoraryTropical) Vars.Opts[0] = false;
    SetCurrentPageUrl(w->PageFile);
    const TChartInfos& infos = rec.Wheels[size_t(j)];
    const QString chartImage = infos.Parts.size() > 5 ? infos.Parts.at(5) : QString();
    const int ruler = std::clamp(int(Vars.RegletteDeclLatDegUsed), 0, 2);
    const QString rulerImage = infos.Parts.size() > ruler ? infos.Parts.at(ruler) : QString();
    WriteHeaderTextFile(QStringLiteral("_chart"), longKey, PageRelativeUrl(chartImage));
    WriteHeaderTextFile(QStringLiteral("_reglette"), shortKey, PageRelativeUrl(rulerImage));
    std::array<QString, 8> lines = HeaderLines(event, true);
    lines[0] = QStringLiteral("*.*.*") + lines[0] + QStringLiteral("X*X*X");
    QString ib1, ib2;
    for (int k = 0; k < 8; ++k) {
      const QString text = HtmlEscape(lines[size_t(k)]);
      if (k < 4)
        ib1 += QStringLiteral("<span class=\"padding-infos\"> ") + text + QStringLiteral("</span><br />");
      else
        ib2 += QStringLiteral("<span class=\"padding-infos\">") + text + QStringLiteral("</span><br />");
    }
    ReplaceAllIn(QStringLiteral("*.*.*"), QStringLiteral("<span class=\"gras\">"), ib1);
    ReplaceAllIn(QStringLiteral("X*X*X"), QStringLiteral("</span>"), ib1);
    WriteHeaderTextFile(QStringLiteral("_ib1"), longKey, ib1);
    WriteHeaderTextFile(QStringLiteral("_ib2"), longKey, ib2);
    // The header files go with the window, as its other files do, when it closes
    // (after the ten the wheel's record names by place).
    QStringList& files = rec.Wheels[size_t(j)].Files;
    while (files.size() < 10) files << QString();
    for (const auto& [suffix, key] : {std::pair{"_chart", longKey}, std::pair{"_reglette", shortKey},
                                      std::pair{"_ib1", longKey}, std::pair{"_ib2", longKey}}) {
      const QString path = LangResPath(QStringLiteral("__tempfile__") + key + QLatin1String(suffix) + QStringLiteral(".txt"));
      if (files.indexOf(path, 10) < 0) files << path;
    }
    Vars.Opts[0] = savedSidereal;
  }
}

void TThemesList::BuildChartHeaderHtml(int index, int wheel, QString& lines03, QString& lines47) {
  lines03.clear();
  lines47.clear();
  T_chartWin_* w = ChartWinAt(index);
  if (!w || !w->Event) return;
  TAstroEvent& event = *w->Event;
  const TChartStateKept kept(event);
  TWheelAsChart asChart(event, wheel);
  if (asChart.Missing()) return;
  std::array<QString, 8> lines = HeaderLines(event, false);
  QString name = event.Chart.Names[D_nom];
  QString division;
  if (event.Chart.VariantType > 0) division = QStringLiteral(" (") + DivChartAbbrev(event.Chart.VariantType) + u')';
  for (int k = 0; k < 8; ++k) {
    QString text = HtmlEscape(k == 0 ? name : lines[size_t(k)]);
    if (k == 0)
      text = QStringLiteral("<span id=\"nameCh\" style=\"font-weight: bold\">") + text + QStringLiteral("</span>") +
             HtmlEscape(division);
    (k < 4 ? lines03 : lines47) += QStringLiteral("<span class='padding-infos'>") + text + QStringLiteral("</span><br />");
  }
}

void TThemesList::ApplyJulianDate(int code, double jd) {
  TAstroEvent* event = GetChartEvent(-1);
  if (!event) return;
  TEphem& c = event->Chart;
  const int division = c.VariantType;
  auto hourOf = [](double x) { return HourOfJulDay(x); };
  switch (code) {
    case 91: case 92: case 93: case 94:
      SetVazPhaseChart(*event, code, jd);
      break;
    case 105: case 106: case 109: case 135: case 145: case 167: case 168: case 180: {
      const int kind = c.Kind;
      if (kind == 167 || kind == 168)
        c.Date.TrueJulDay = jd + hourOf(event->Second.Date.TrueJulDay) / 24.0;
      else if (kind == 105 || kind == 106 || kind == 109 || kind == 180)
        c.Date.TrueJulDay = jd;
      else
        c.Date.TrueJulDay = JulDayAtMidnight(jd) + hourOf(c.DerivedJulDay) / 24.0;
      c.DerivedJulDay = c.Date.TrueJulDay;
      c.Date.SetJjulien(GetLocalJulDay(c.Date));
      StepDerivedChart(*event, 0);
      break;
    }
    case 172:
      c.Date.SetJjulien(jd);
      c.Date.TrueJulDay = jd;
      [[fallthrough]];
    case 122: case 212: case 214:
      c.Date.SetJjulien(jd);
      UpdateDirectedChart(*event, code);
      break;
    case 153: case 154: {
      // The progressed date is read as a date of the day only for this move.
      const TKeptValue dailyKept(Vars.IsDailyDate);
      Vars.IsDailyDate = true;
      c.Date.TrueJulDay = jd + hourOf(event->Second.Date.TrueJulDay) / 24.0;
      event->SetProgressedDate(c);
      c.DerivedJulDay = c.Date.Jjulien();
      c.EventsYear = int16_t(YearFromJulDay(c.Date.TrueJulDay));
      StepDerivedChart(*event, 0);
      break;
    }
    case 178: {
      // The transit step is a day while the chart is recomputed, whatever it was.
      const TKeptValue stepKept(Vars.PasTransits);
      c.Date.TrueJulDay = jd + hourOf(c.DerivedJulDay) / 24.0;
      Vars.PasTransits = 0;
      c.Date.SetJjulien(c.Date.TrueJulDay);
      c.DerivedJulDay = c.Date.Jjulien();
      StepDerivedChart(*event, 0);
      break;
    }
    default:
      return;
  }
  if (!Vars.ResetDCChart) c.VariantType = division;
}
