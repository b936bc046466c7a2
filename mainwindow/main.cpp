// Program entry: one running program per user, a display it can work on, then
// the data module and the main window, in that order, and the event loop.
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MemoryAlloc.h"
#include "foundation/PageSetup.h"
#include "foundation/Startup.h"
#include "foundation/gui/DisplayCheck.h"
#include "foundation/gui/MessagesDlg.h"
#include "mainwindow/MainWindowPlaceholder.h"
#include "platform/MessageQueue.h"
#include "platform/gui/SingleInstance.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  // The embedded browser shares its OpenGL contexts with the widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("myrel"));
  QCoreApplication::setApplicationName(QStringLiteral("myrel2"));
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
    case TSingleInstance::TOutcome::Failed:
      std::fprintf(stderr, "myrelastro2: %s\n", qPrintable(instance.ErrorString()));
      return 0;
  }

  if (!CheckDisplay(QGuiApplication::primaryScreen(), english, ShowStartupMessage))
    return 0;

  QGuiApplication::setApplicationDisplayName(QStringLiteral("Myrel-Astro 2"));
  // The data module, then the main window. The edition's language is fixed
  // from the executable's name before the database is opened.
  SetLanguage(english ? LangEnglish : LangFrench);
  DataModule();
  InstallGraphicalMessageBoxes();

  // The page setup found at start is the user's: it is written back whenever
  // the program loses the focus and at exit, so that a print that ended
  // abnormally does not leave the program's printing values behind.
  TRegisterPrintOptions startupPageSetup;
  GetPageSetupOptions(startupPageSetup);
  QObject::connect(&app, &QGuiApplication::applicationStateChanged, [&](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive)
      SetPageSetupOptions(startupPageSetup);
  });

  TMainWindowPlaceholder window;
  SetMainMessageWindow(window.WindowId());
  // A later start's request reaches the main window as its numbered message,
  // handled before the later start is told it may end.
  QObject::connect(&instance, &TSingleInstance::messageReceived, [](quint32 message, const QString& fileName) {
    SendToMain(message, QVariant(), fileName.isEmpty() ? QVariant() : QVariant(fileName));
  });
  window.show();
  const int result = app.exec();
  SetPageSetupOptions(startupPageSetup);
  return result;
}
