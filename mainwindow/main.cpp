// Program entry: one running program per user, a display it can work on, then
// the data module and the main window, in that order, and the event loop.
#include "mainwindow/ProgramRun.h"

#include <QApplication>

int main(int argc, char** argv) {
  // The embedded browser shares its OpenGL contexts with the widgets.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("myrel"));
  QCoreApplication::setApplicationName(QStringLiteral("myrel2"));
  return RunProgram(app);
}
