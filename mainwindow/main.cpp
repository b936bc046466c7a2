// Program entry: one running program per user, a display it can work on, then
// the data module and the main window, in that order, and the event loop.
#include "foundation/Language.h"
#include "foundation/Startup.h"
#include "foundation/gui/DisplayCheck.h"
#include "foundation/gui/MessagesDlg.h"
#include "mainwindow/MainWindowPlaceholder.h"
#include "platform/MessageQueue.h"
#include "platform/gui/SingleInstance.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  // The embedded browser shares its OpenGL contexts with the widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("MyrelAstro"));
  QCoreApplication::setApplicationName(QStringLiteral("MyrelAstro2"));
  // Process-wide formats come first: every settings file read later relies on them.
  SetProcessFormats();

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
  // The data module fixes the edition's language; it is not built yet, so the
  // entry does it from the executable's name as the data module will.
  SetLanguage(english ? LangEnglish : LangFrench);
  InstallGraphicalMessageBoxes();

  TMainWindowPlaceholder window;
  SetMainMessageWindow(window.WindowId());
  // A later start's request reaches the main window as its numbered message,
  // handled before the later start is told it may end.
  QObject::connect(&instance, &TSingleInstance::messageReceived, [](quint32 message, const QString& fileName) {
    SendToMain(message, QVariant(), fileName.isEmpty() ? QVariant() : QVariant(fileName));
  });
  window.show();
  return app.exec();
}
