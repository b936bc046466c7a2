#pragma once
// The two small file dialogs of the settings: naming the file a configuration is saved
// under (the files that come with the program can be neither renamed nor deleted), and
// choosing one file of a folder by its name.
#include "transits/gui/ConfigFileDialogs.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;

// Saving under a name: the transit lists' dialog, with the same name rules, for the
// configurations (".cfgo2"), display configurations (".cop") and transit selections (".ptg").
class TDlgSavePreferences : public TDlgSavePreferencesListTransits {
  Q_OBJECT
public:
  explicit TDlgSavePreferences(QWidget* owner = nullptr);
  void FillList(const QString& current, const QString& pattern) { FillFileList(current, pattern); }
  bool IsDeletable(const QString& name) const { return IsReplaceable(name); }
};

// One file of a folder, by its base name; ChosenPath is the folder's file on OK (it need
// not exist). An empty folder means the language folder.
class TDlgFiles : public QDialog {
  Q_OBJECT
public:
  TDlgFiles(QWidget* owner, const QString& folder, const QString& current, const QString& extension);
  void OkClick();

  QLineEdit* Edit1;
  QListWidget* ListBox1;
  QString Folder;
  QString Extension;
  int IconKind = 0;  // 0 configurations, 1 display configurations, 2 any other
  QString ChosenPath;
};
