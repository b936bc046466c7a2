#pragma once
// The event-chart dialogs as the derived-chart drivers reach them: the program
// installs them at start, after the data module.

// Installs the dialogs of this library as the drivers' dialogs.
void InstallCalculatorDialogs();

#include <QString>

// The command a derived chart is being made for, named by its menu item's text while it
// runs: the date dialogs it opens carry that name as their caption (without it, the
// chart kind's name). One at a time; the previous name comes back at the end of scope.
class TEventDialogCaption {
public:
  explicit TEventDialogCaption(const QString& commandText);
  ~TEventDialogCaption();
  TEventDialogCaption(const TEventDialogCaption&) = delete;
  TEventDialogCaption& operator=(const TEventDialogCaption&) = delete;

private:
  QString m_previous;
};
// The caption set by the command running, empty when none ("&" and a closing "…" dropped).
QString EventDialogCaption();
