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

class TDlgImportText : public QDialog {
  Q_OBJECT
public:
  // Opens on `path`; without one, on nothing until the user browses (the previous version's
  // database is then looked for where it is usually found).
  explicit TDlgImportText(QWidget* owner, const QString& path = QString());

  // Opens another database file: true when its texts could be read.
  bool OpenSource(const QString& path);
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
  QPushButton *Button1, *Button2, *Button3, *Button4, *BrowseButton;
  QPlainTextEdit* Memo1;
  QProgressBar* Animate1;

private:
  void SetAvailable(bool available);
  std::vector<TOldTextRow> rows_;
};
