// Program entry: one running program per user, a display it can work on, then
// the data module and the main window, in that order, and the event loop.
#include "mainwindow/ProgramRun.h"
#include "platform/ProgramLaunch.h"

#include <QApplication>

int main(int argc, char** argv) {
  // The embedded browser shares its OpenGL contexts with the widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("myrel"));
  QCoreApplication::setApplicationName(QStringLiteral("myrel2"));
  const int result = RunProgram(app);
  // A restart asked for (an imported configuration) starts the program afresh once
  // this one has let go of its single-instance lock.
  RestartIfRequested();
  return result;
}
