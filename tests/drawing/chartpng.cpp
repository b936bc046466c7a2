// chartpng: draws one chart (2000-01-01 12:00 UT, Paris) in every built-in design
// and writes the pictures as samples/design-<n>-<fr|en>.png of the build tree, in
// both editions, for looking at the designs (built with the tests, not installed).
// The superimposed designs (11, 12, 14) are also drawn with the transits of
// 2025-06-21 12:00 UT over that chart in the wheel modes 2, 3 and 4
// (design-<n>-kind<k>-<fr|en>.png): wheel 3 the secondary progressions, wheel 4 the
// transits of 2026-01-01.
//
//   chartpng [--out FOLDER] [--size PIXELS] [--design N] [--date Y-M-D-H] [--spots]
//   chartpng --previews FRENCH_FOLDER ENGLISH_FOLDER
//
// --date draws the chart of that moment (UT, at Paris) instead; --spots also prints
// the hot spots of each picture.
// --previews writes Chart1.jpg to Chart7.jpg into each edition's folder, at build
// time: the pictures of the seven display modes of event charts that the
// multiple-chart dialog shows (side by side, single, two to four superimposed rings,
// three or four independent charts), drawn from the same natal chart and transits.
#include "drawing/ChartDesigns.h"
#include "drawing/DrawChart.h"

#include "calculators/AstroCalculs.h"
#include "chart/ChartSetup.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <swephexp.h>

namespace {

// The moment of the natal chart (UT): 2000-01-01 12:00 unless --date names another.
double g_natalJulDay = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);

// The chart of Paris at the moment `jd` (UT).
void ComputeParisAt(TAstroEvent& ev, double jd) {
  tcity place;
  place.CityName = QStringLiteral("Paris");
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  ev.SetDateAndPlace(place, jd, 0.0);
  ev.Chart.Date.SetJjulien(jd);
  ev.SetChartKind(107);
  ev.Compute();
}

void ComputeParis2000(TAstroEvent& ev) { ComputeParisAt(ev, g_natalJulDay); }

// The chart's options: the edition's built-in configuration as a new user meets it
// (its points, glyph size and labels), Placidus houses.
void SetOptions(int language) {
  SetLanguage(language);
  Vars = DefaultVariables(language);
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  UpdateActivePointSet();
  LoadStandardOrbs();
  Vars.UsedDomification = HouseCodeOfSweLetter('P');
}

// The transits of 2025-06-21 12:00 UT at Paris over the chart of 2000: the chart holds
// the transits (kind 106), the second chart the birth chart.
void ComputeTransits(TAstroEvent& ev) {
  TAstroEvent natal;
  ComputeParis2000(natal);
  tcity place = natal.Chart.Date.Place;
  const double jd = swe_julday(2025, 6, 21, 12.0, SE_GREG_CAL);
  ev.Second = natal.Chart;
  ev.SetDateAndPlace(place, jd, 0.0);
  ev.Chart.Date.SetJjulien(jd);
  ev.SetChartKind(106);
  ev.Compute();
  ev.Chart.IsDerived = true;  // as the transit calculator leaves it
  ev.Second = natal.Chart;
  ev.WheelTransitDays[1] = swe_julday(2026, 1, 1, 12.0, SE_GREG_CAL);
}

bool g_printSpots = false;

// Draws `ev` in `design` on a white square of `size` pixels (the wheel's 560 units
// scaled to it), the chart's Ascendant on the left.
QImage DrawWheel(TAstroEvent& ev, int design, int size, TListPlanesPos& hotSpots, int* elements = nullptr) {
  Vars.ChartType = uint8_t(design);
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  TDrawChart chart(&hotSpots, nullptr, &image, &ev);
  chart.Graph->SetScale(size / 560.0f);
  chart.RotationAngle = ev.GetLongitude(16) + 180;
  chart.Draw(280, 280, -1);
  if (elements) *elements = chart.ElementCount;
  return image;
}

// The natal chart, or its transits with the wheels of `wheelMode` (2 to 4 rings):
// wheel 3 the secondary progressions, wheel 4 the transits of 2026-01-01.
void ComputeChart(TAstroEvent& ev, int wheelMode) {
  if (wheelMode >= 2) {
    Vars.Charts_kind = wheelMode;
    Vars.Triple_Chart = 0;     // secondary progressions
    Vars.Quadruple_Chart = 5;  // transits of the wheel's own day
    ComputeTransits(ev);
  } else {
    ComputeParis2000(ev);
  }
}

bool WriteDesign(int design, int language, int size, const QString& folder, int wheelMode = 0) {
  SetOptions(language);
  Chartsdatas().LoadDesignNames();
  TAstroEvent ev;
  ComputeChart(ev, wheelMode);
  ev.Work.Dial90PointerLongitude = ev.GetLongitude(0);  // the dial's pointer on the Sun
  TListPlanesPos hotSpots;
  int elements = 0;
  const QImage image = DrawWheel(ev, design, size, hotSpots, &elements);
  const QString mode = wheelMode >= 2 ? QStringLiteral("-kind%1").arg(wheelMode) : QString();
  const QString file = QDir(folder).filePath(
      QStringLiteral("design-%1%2-%3.png").arg(design).arg(mode).arg(language == LangFrench ? "fr" : "en"));
  if (!image.save(file)) {
    std::fprintf(stderr, "chartpng: cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s: %d elements, %d hot spots\n", qPrintable(file), elements, hotSpots.Count);
  if (g_printSpots)
    for (int i = 0; i < hotSpots.Count; ++i) {
      const TinfosPositions& h = hotSpots.Items[size_t(i)];
      std::printf("  %2d %-28s %4d %4d %4d %4d  %s\n", h.Kind, qPrintable(h.Id), h.Left, h.Top, h.Right, h.Bottom,
                  qPrintable(h.Hint.left(60).replace('\n', ' ').replace('\r', ' ')));
    }
  return true;
}

// The preview pane of the multiple-chart dialog is 391 x 303 pixels, shown unscaled.
constexpr int kPreviewWidth = 391;
constexpr int kPreviewHeight = 303;

// The wheels are drawn at twice their size and reduced, for smooth lines at this
// small scale.
void PlaceWheel(QPainter& painter, TAstroEvent& ev, int design, int x, int y, int size) {
  TListPlanesPos hotSpots;
  const QImage wheel = DrawWheel(ev, design, size * 2, hotSpots);
  painter.drawImage(QRect(x, y, size, size), wheel.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The picture of display mode `mode` (0 to 6) in the edition `language`.
QImage DisplayModePreview(int mode, int language) {
  SetOptions(language);
  Chartsdatas().LoadDesignNames();
  Vars.Charts_kind = mode;
  QImage picture(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  constexpr int kStandard = 0;      // the everyday wheel
  constexpr int kSuperimposed = 11;  // rings of the derived charts around the natal one
  const int big = kPreviewHeight - 8;
  if (mode >= 2 && mode <= 4) {
    TAstroEvent ev;
    ComputeChart(ev, mode);
    PlaceWheel(painter, ev, kSuperimposed, (kPreviewWidth - big) / 2, 4, big);
    return picture;
  }
  // The independent charts: the natal chart, its transits, the secondary progressions
  // of that day (one day after birth for each year lived) and the transits of 2026.
  const double transitDay = swe_julday(2025, 6, 21, 12.0, SE_GREG_CAL);
  const double days[] = {g_natalJulDay, transitDay, g_natalJulDay + (transitDay - g_natalJulDay) / 365.2422,
                         swe_julday(2026, 1, 1, 12.0, SE_GREG_CAL)};
  const int count = mode == 0 ? 2 : mode == 1 ? 1 : mode == 5 ? 3 : 4;
  // One wheel centred, two side by side, three or four in two rows.
  const int side = count == 1 ? big : count == 2 ? std::min(kPreviewWidth / 2 - 4, big) : kPreviewHeight / 2 - 4;
  for (int i = 0; i < count; ++i) {
    TAstroEvent ev;
    ComputeParisAt(ev, days[i]);
    int x = 0, y = 0;
    if (count <= 2) {
      x = (kPreviewWidth - count * side) / (count + 1) * (i + 1) + i * side;
      y = (kPreviewHeight - side) / 2;
    } else {
      const int row = i / 2, inRow = row == 0 ? 2 : count - 2, col = i % 2;
      x = (kPreviewWidth - inRow * side) / (inRow + 1) * (col + 1) + col * side;
      y = 2 + row * (side + 4);
    }
    PlaceWheel(painter, ev, kStandard, x, y, side);
  }
  return picture;
}

bool WritePreviews(const QString& frenchFolder, const QString& englishFolder) {
  bool ok = true;
  for (const auto& [language, folder] : {std::pair{int(LangFrench), frenchFolder}, std::pair{int(LangEnglish), englishFolder}}) {
    QDir().mkpath(folder);
    for (int mode = 0; mode <= 6; ++mode) {
      const QString file = QDir(folder).filePath(QStringLiteral("Chart%1.jpg").arg(mode + 1));
      QImageWriter writer(file, "jpg");
      writer.setQuality(90);
      if (!writer.write(DisplayModePreview(mode, language))) {
        std::fprintf(stderr, "chartpng: cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  QGuiApplication app(argc, argv);
  InstallCalculators();
  QString folder = QStringLiteral(MYREL_SAMPLES_DIR);
  int size = 800;
  int only = -1;
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QLatin1String("--previews")) return WritePreviews(args[2], args[3]) ? 0 : 1;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--spots")) {
      g_printSpots = true;
      continue;
    }
    if (i + 1 >= args.size()) break;
    if (args[i] == QLatin1String("--out")) folder = args[++i];
    else if (args[i] == QLatin1String("--size")) size = args[++i].toInt();
    else if (args[i] == QLatin1String("--design")) only = args[++i].toInt();
    else if (args[i] == QLatin1String("--date")) {
      const QStringList f = args[++i].split(u'-');
      if (f.size() >= 3)
        g_natalJulDay = swe_julday(f[0].toInt(), f[1].toInt(), f[2].toInt(), f.size() > 3 ? f[3].toDouble() : 0.0, SE_GREG_CAL);
    }
  }
  QDir().mkpath(folder);
  bool ok = true;
  for (int design = 0; design <= 14; ++design) {
    if (only >= 0 && design != only) continue;
    for (int language : {int(LangFrench), int(LangEnglish)}) {
      ok &= WriteDesign(design, language, size, folder);
      if (design == 11 || design == 12 || design == 14)
        for (int wheelMode : {2, 3, 4}) ok &= WriteDesign(design, language, size, folder, wheelMode);
    }
  }
  return ok ? 0 : 1;
}
