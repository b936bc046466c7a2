// chartpng: draws one chart (2000-01-01 12:00 UT, Paris) in every built-in design
// and writes the pictures as samples/design-<n>-<fr|en>.png of the build tree, in
// both editions, for looking at the designs (built with the tests, not installed).
//
//   chartpng [--out FOLDER] [--size PIXELS] [--design N] [--spots]
//
// --spots also prints the hot spots of each picture.
#include "drawing/ChartDesigns.h"
#include "drawing/DrawChart.h"

#include "chart/ChartSetup.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <swephexp.h>

namespace {

void ComputeParis2000(TAstroEvent& ev) {
  tcity place;
  place.CityName = QStringLiteral("Paris");
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  const double jd = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);
  ev.SetDateAndPlace(place, jd, 0.0);
  ev.Chart.Date.SetJjulien(jd);
  ev.SetChartKind(107);
  ev.Compute();
}

// The chart's options: the edition's built-in configuration, Placidus houses.
void SetOptions(int language) {
  SetLanguage(language);
  Vars = DefaultVariables(language);
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  Vars.UsedDomification = HouseCodeOfSweLetter('P');
}

bool g_printSpots = false;

bool WriteDesign(int design, int language, int size, const QString& folder) {
  SetOptions(language);
  Vars.ChartType = uint8_t(design);
  Chartsdatas().LoadDesignNames();
  TAstroEvent ev;
  ComputeParis2000(ev);
  ev.Work.Dial90PointerLongitude = ev.GetLongitude(0);  // the dial's pointer on the Sun
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  TListPlanesPos hotSpots;
  TDrawChart chart(&hotSpots, nullptr, &image, &ev);
  chart.Graph->SetScale(size / 560.0f);
  chart.RotationAngle = ev.GetLongitude(16) + 180;
  chart.Draw(280, 280, -1);
  const QString file =
      QDir(folder).filePath(QStringLiteral("design-%1-%2.png").arg(design).arg(language == LangFrench ? "fr" : "en"));
  if (!image.save(file)) {
    std::fprintf(stderr, "chartpng: cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s: %d elements, %d hot spots\n", qPrintable(file), chart.ElementCount, hotSpots.Count);
  if (g_printSpots)
    for (int i = 0; i < hotSpots.Count; ++i) {
      const TinfosPositions& h = hotSpots.Items[size_t(i)];
      std::printf("  %2d %-28s %4d %4d %4d %4d  %s\n", h.Kind, qPrintable(h.Id), h.Left, h.Top, h.Right, h.Bottom,
                  qPrintable(h.Hint.left(60).replace('\n', ' ').replace('\r', ' ')));
    }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  QGuiApplication app(argc, argv);
  QString folder = QStringLiteral(MYREL_SAMPLES_DIR);
  int size = 800;
  int only = -1;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--spots")) {
      g_printSpots = true;
      continue;
    }
    if (i + 1 >= args.size()) break;
    if (args[i] == QLatin1String("--out")) folder = args[++i];
    else if (args[i] == QLatin1String("--size")) size = args[++i].toInt();
    else if (args[i] == QLatin1String("--design")) only = args[++i].toInt();
  }
  QDir().mkpath(folder);
  bool ok = true;
  for (int design = 0; design <= 14; ++design) {
    if (only >= 0 && design != only) continue;
    for (int language : {int(LangFrench), int(LangEnglish)}) ok &= WriteDesign(design, language, size, folder);
  }
  return ok ? 0 : 1;
}
