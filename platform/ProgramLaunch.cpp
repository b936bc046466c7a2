#include "platform/ProgramLaunch.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

bool& Requested() {
  static bool requested = false;
  return requested;
}

QString& RequestedProgram() {
  static QString program;
  return program;
}

std::function<bool(const QString&, const QStringList&)>& Hook() {
  static std::function<bool(const QString&, const QStringList&)> hook;
  return hook;
}

}  // namespace

bool LaunchProgram(const QString& program, const QStringList& arguments) {
  if (Hook()) return Hook()(program, arguments);
  return QProcess::startDetached(program, arguments);
}

void RequestRestartAtExit() {
  Requested() = true;
  RequestedProgram().clear();
}

void RequestProgramAtExit(const QString& program) {
  Requested() = true;
  RequestedProgram() = program;
}

bool RestartRequested() { return Requested(); }

void RestartIfRequested() {
  if (!Requested()) return;
  Requested() = false;
  const QString program = RequestedProgram().isEmpty() ? QCoreApplication::applicationFilePath() : RequestedProgram();
  RequestedProgram().clear();
  // Without the file arguments of the first start: the charts open at exit come back by themselves.
  LaunchProgram(program, {});
}

void SetLaunchProgramHookForTest(std::function<bool(const QString&, const QStringList&)> hook) {
  Hook() = std::move(hook);
}
