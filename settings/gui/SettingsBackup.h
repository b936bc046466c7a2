#pragma once
// "Gestion et sauvegarde des paramètres": copies the user's settings files and databases
// to a folder of the user's choice and back; and the charts folder dialog.
#include <QDialog>
#include <QRect>
#include <QStringList>

#include <functional>

class QLineEdit;
class TBrowserView;
class QUrl;

class TSaveParams : public QDialog {
  Q_OBJECT
public:
  explicit TSaveParams(QWidget* owner);

  // A navigation of the page; true when it was a command (the navigation is cancelled).
  bool HandleAddress(const QUrl& url);
  bool WaitLoaded(int timeoutMs = 10000);

  // Copies the settings files and a snapshot of each user database into `folder`; the
  // names of the files that could not be written.
  QStringList Backup(const QString& folder);
  // Copies them back: settings files into the language folder, databases into the open
  // databases through SQLite; the files that failed, those refused ("name : reason"), and,
  // as "name (absent)", those the backup listed that the folder no longer holds.
  QStringList Restore(const QString& folder);

  // The folder browser; replaced by tests. `forBackup` offers the new-folder button.
  std::function<QString(bool forBackup)> ChooseFolder;
  QRect HostRect;
  QString LastFolder;
  bool Restored = false;
  TBrowserView* EmbeddedWB1 = nullptr;
};

class TDlgFolderChoice : public QDialog {
  Q_OBJECT
public:
  explicit TDlgFolderChoice(QWidget* owner);
  // OK: a folder that exists or can be made, and can be written, becomes PathDocuments.
  void Confirm();
  void Browse();
  QLineEdit* Edit1;
  // The folder browser; replaced by tests.
  std::function<QString(const QString& start)> ChooseFolder;
};
