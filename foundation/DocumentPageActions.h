#pragma once
// What a document window asks of the browser that shows its page, which only the main
// window holds: copy the whole page, save it, open the help. The main window installs
// the service when it opens its first document window; without it (a window tested
// alone) the commands are taken and do nothing.
#include <QString>

class TDocumentPageActions {
public:
  virtual ~TDocumentPageActions() = default;
  // Selects everything in the current tab's page, copies it and clears the selection.
  virtual void CopyPage() = 0;
  // The save dialog of the current tab's page; `suggestedName` without folder.
  virtual void SavePageAs(const QString& suggestedName) = 0;
  // The program's help at a context number.
  virtual void ShowHelp(int context) = 0;
};

TDocumentPageActions* DocumentPageActions();
void InstallDocumentPageActions(TDocumentPageActions* actions);
