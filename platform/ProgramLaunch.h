#pragma once
// Starting programs: another program without waiting for it, and this program again
// once it has ended (a restart asked while it runs: the new instance starts after
// the old one has let its single-instance lock go, so it never hands itself over).
#include <QString>
#include <QStringList>
#include <functional>

// Starts `program` with `arguments` detached; false when it cannot be started.
bool LaunchProgram(const QString& program, const QStringList& arguments);

// Asks that this program be started again when it ends; the program's main calls
// RestartIfRequested after its last window is gone.
void RequestRestartAtExit();
// The same for another program (the other edition), started in place of this one.
void RequestProgramAtExit(const QString& program);
bool RestartRequested();
void RestartIfRequested();

// Tests: launches go to `hook` instead of the system (nullptr puts the system back).
void SetLaunchProgramHookForTest(std::function<bool(const QString&, const QStringList&)> hook);
