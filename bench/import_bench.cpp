// The import of a 1,000-line text list of charts with places and countries, against writing
// the same 1,000 charts with SaveChartFile alone, and the atlas search those places take.
#include "atlas/DataModule.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/TextImport.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TDataModule2& Atlas() {
  static bool ok = [] {
    if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
    SetLanguage(LangFrench);
    return DataModule2().Open(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/");
  }();
  if (!ok) std::abort();
  return DataModule2();
}

class TQuietHost : public TImportHost {
public:
  QString folder;
  bool AskYes(const QString&) override { return true; }
  QString ChooseFolder(const QString&) override { return folder; }
  void ShowError(const QString&) override {}
  void ShowInfo(const QString&) override {}
  void SetProgress(int, int) override {}
  void SetProgressText(const QString&) override {}
};

struct TPlace {
  const char* city;
  const char* country;
  double lat, lon;
};
const TPlace kPlaces[] = {{"Paris", "France", 48.85341, 2.3488},     {"Lyon", "France", 45.74846, 4.84671},
                          {"Marseille", "France", 43.29695, 5.38107}, {"Bordeaux", "France", 44.84044, -0.5805},
                          {"Lille", "France", 50.63297, 3.05858},     {"Nantes", "France", 47.21725, -1.55336}};

QString ListFile(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("list.txt"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  for (int i = 0; i < 1000; ++i) {
    const TPlace& p = kPlaces[i % 6];
    f.write(QStringLiteral("Personne %1\t%2/%3/%4\t%5:%6\t%7\t%8\t%9\t%10\n")
                .arg(i)
                .arg(1 + i % 28)
                .arg(1 + i % 12)
                .arg(1900 + i % 120)
                .arg(i % 24)
                .arg(i % 60)
                .arg(QString::fromLatin1(p.city), QString::fromLatin1(p.country))
                .arg(p.lat)
                .arg(p.lon)
                .toUtf8());
  }
  return path;
}

void BM_ImportTextList1000(benchmark::State& state) {
  Atlas();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    TQuietHost host;
    host.folder = dir.filePath(QStringLiteral("out"));
    TChartImport import(host);
    import.SourceFile = ListFile(dir);
    import.HeadingLine = false;
    const int kinds[] = {5, 18, 17, 8, 11, 34, 43};
    import.Kinds.clear();
    for (int i = 0; i < 7; ++i) {
      import.IncludeField(QStringLiteral("c%1").arg(i), i);
      import.Kinds << GetResText(QStringLiteral("it%1").arg(kinds[i]));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(import.ImportRecords(host.folder));
  }
}
BENCHMARK(BM_ImportTextList1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveChartFile1000(benchmark::State& state) {
  Atlas();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      const TPlace& p = kPlaces[i % 6];
      TEphem e;
      e.Names[D_nom] = QStringLiteral("Personne %1").arg(i);
      tcity c;
      c.CityName = QString::fromLatin1(p.city);
      c.CountryNumber = 33;
      c.Latitude = p.lat;
      c.Longitude = p.lon;
      e.Date.SetCity(c);
      e.Date.TrueJulDay = JulDayOfDateTime(1 + i % 28, 1 + i % 12, 1900 + i % 120, i % 24, i % 60, 0);
      SaveChartFile(ImportedChartFileName(dir.path(), e), e, false);
    }
  }
}
BENCHMARK(BM_SaveChartFile1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The atlas's share: settling the 1,000 places alone.
void BM_SettlePlaces1000(benchmark::State& state) {
  Atlas();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const TPlace& p = kPlaces[i % 6];
      tcity c;
      c.CityName = QString::fromLatin1(p.city);
      c.CountryNumber = 33;
      c.Latitude = p.lat;
      c.Longitude = p.lon;
      benchmark::DoNotOptimize(SettleImportedPlace(c));
    }
  }
}
BENCHMARK(BM_SettlePlaces1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
