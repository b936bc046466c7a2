// The program's run after its application object is made (see ProgramRun.h).
#include "analysis/Analyse.h"
#include "atlas/DataModule.h"
#include "calculators/AstroCalculs.h"
#include "calculators/gui/CalculatorDialogs.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/SplashDirName.h"
#include "foundation/AppSettings.h"
#include "foundation/ChartRecordsUnit.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MemoryAlloc.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PageSetup.h"
#include "foundation/ResTexts.h"
#include "foundation/Startup.h"
#include "foundation/gui/BrowserScripts.h"
#include "foundation/gui/DisplayCheck.h"
#include "foundation/gui/MessagesDlg.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ProgramRun.h"
#include "mainwindow/OwnerDrawnMenus.h"
#include "mainwindow/SecondInstance.h"
#include "mainwindow/StartupInit.h"
#include "texts/gui/TextPageServices.h"
#include "platform/MessageQueue.h"
#include "platform/gui/SingleInstance.h"
#include "texts/DivisionalPlanetStates.h"

#include <QApplication>
#include <memory>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

int RunProgram(QApplication& app, const std::function<void(TMyrel_Astro_2&)>& onWindow) {
  // What every later step relies on, in this order: the process-wide formats
  // (every settings file writes "." as decimal separator), the block allocator,
  // then the folders.
  SetProcessFormats();
  MemoryAlloc();  // the shared block allocator exists before anything allocates a block
  if (!InitDataPaths()) {
    // No message service is installed yet: a system box says it.
    QMessageBox::critical(nullptr, QString(), QString::fromLatin1(kBadInstallationMessage));
    return 1;
  }

  const bool english = IsEnglishExecutable(QCoreApplication::applicationFilePath());
  const QStringList arguments = QCoreApplication::arguments();
  const QString fileArgument = arguments.size() > 1 ? arguments.at(1) : QString();

  TSingleInstance instance;
  switch (instance.Start(fileArgument)) {
    case TSingleInstance::TOutcome::First:
      break;
    case TSingleInstance::TOutcome::HandedOver:
    case TSingleInstance::TOutcome::BroughtToFront:
    case TSingleInstance::TOutcome::NoAnswer:
      return 0;
    case TSingleInstance::TOutcome::Refused:
      std::fprintf(stderr, "myrelastro2: %s\n", qPrintable(instance.ErrorString()));
      return 1;
    case TSingleInstance::TOutcome::Failed:
      std::fprintf(stderr, "myrelastro2: %s\n", qPrintable(instance.ErrorString()));
      return 0;
  }

  if (!CheckDisplay(QGuiApplication::primaryScreen(), english, ShowStartupMessage))
    return 0;

  QGuiApplication::setApplicationDisplayName(QStringLiteral("Myrel-Astro 2"));
  // The data module, then the main window. The edition's language is fixed
  // from the executable's name before the database is opened.
  StartProgram(english);
  // Every menu is drawn by the program's menu style; folder scans show their splash.
  InstallStyledMenus(app);
  InstallScanSplash();
  // Once: chart files without a date in their name get one.
  if (!AppSettings().FilesAreConverted) {
    RenameChartFilesWithDate();
    AppSettings().FilesAreConverted = true;
    WriteAppSettings();
  }
  QGuiApplication::setApplicationDisplayName(AppName());

  // The page setup found at start is the user's: it is written back whenever
  // the program loses the focus and at exit, so that a print that ended
  // abnormally does not leave the program's printing values behind.
  TRegisterPrintOptions startupPageSetup;
  GetPageSetupOptions(startupPageSetup);
  QObject::connect(&app, &QGuiApplication::applicationStateChanged, [&](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive)
      SetPageSetupOptions(startupPageSetup);
  });

  // The main window; the services it gives the layers below go in with it. It shows
  // itself when its start-up timer runs.
  auto window = std::make_unique<TMyrel_Astro_2>(arguments.mid(1));
  InstallMainWindowServices(*window);
  if (onWindow) onWindow(*window);
  // A later start's request reaches the main window as its numbered message,
  // queued once the later start has been answered.
  ForwardLaterStarts(instance);
  const int result = app.exec();
  // The main window writes the history of opened charts and frees its windows first.
  RemoveMainWindowServices();
  window.reset();
  SetPageSetupOptions(startupPageSetup);
  // The windows are gone: a failure to save is said on the terminal.
  if (!WriteSettingsAtExit())
    std::fprintf(stderr, "myrelastro2: %s\n", qPrintable(GetResText(QStringLiteral("errsettingswrite"))));
  ReleaseSettings();
  return result;
}
