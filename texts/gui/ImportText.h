#pragma once
// "Importer des textes de la version précédente": the previous version's database file, the
// check list of its text files, and the import of the ticked ones into the user's texts.
#include "texts/ImportTexts.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QProgressBar;
class TMdbReading;

class TDlgImportText : public QDialog {
  Q_OBJECT
public:
  // Opens on `path`; without one, on nothing until the user browses (the previous version's
  // database is then looked for where it is usually found).
  explicit TDlgImportText(QWidget* owner, const QString& path = QString());

  // Opens another database file: its reading starts, the dialog showing that it reads and
  // offering to stop; `sourceRead` follows once it was read or refused.
  void OpenSource(const QString& path);
  bool Reading() const;
  // Offers the rows read from `path`: the path shown, the check list of their text files.
  void ShowRows(const QString& path, std::vector<TOldTextRow> rows);
  // Asks for a file, starting at the database found or the home folder.
  void Browse();
  // The import of the ticked files, after the question.
  void Button1Click();
  void CheckAll(bool checked);
  QStringList TickedFiles() const;

  QLabel *Label1, *Label2, *Label3;
  QLineEdit* Edit1;
  QListWidget* CheckListBox1;
  QPushButton *Button1, *Button2, *Button3, *Button4, *BrowseButton, *StopButton;
  QPlainTextEdit* Memo1;
  QProgressBar* Animate1;

  void done(int result) override;

signals:
  void sourceRead(bool read);

private:
  void SetAvailable(bool available);
  void SetReading(bool reading);
  void ShowRefusal(const QString& path, const QString& reason);
  void ReadingEnded();
  std::vector<TOldTextRow> rows_;
  TMdbReading* reading_ = nullptr;
  QString readingPath_;
};
