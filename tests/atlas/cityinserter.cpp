// cityinserter FOLDER COUNT TAG
//   opens the atlas of FOLDER (its user database beside it), says "ready", waits
//   until FOLDER/go exists, then adds COUNT places named "TAG n" near Lyon, one
//   line each: "ok", or "refused " and the message the user would have read.
//   Several run at once to show that places added together never clash.
#include "atlas/DataModule.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: cityinserter FOLDER COUNT TAG\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int count = std::atoi(argv[2]);
  const QString tag = QString::fromLocal8Bit(argv[3]);
  SetLanguage(LangFrench);
  InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  TDataModule2 atlas;
  QString error;
  if (!atlas.Open(folder, &error) || !atlas.LocateCityInCountry(33, QStringLiteral("Lyon"), -1)) {
    std::printf("failed %s\n", qPrintable(error));
    return 1;
  }
  const tcity lyon = atlas.GetCurrentCity();
  std::printf("ready\n");
  std::fflush(stdout);
  while (!QFileInfo::exists(folder + QStringLiteral("/go"))) QThread::usleep(200);
  for (int n = 0; n < count; ++n) {
    tcity place = lyon;
    place.CityName = QStringLiteral("%1 %2").arg(tag).arg(n);
    place.Latitude = 45.0 + n * 0.001;
    atlas.SelectCountry(33);
    if (atlas.InsertCity(place)) {
      std::printf("ok\n");
    } else {
      const auto& requests = RecordingMessageBoxService()->requests;
      std::printf("refused %s\n", requests.empty() ? "(no message)" : qPrintable(requests.back().message));
    }
  }
  std::fflush(stdout);
  return 0;
}
