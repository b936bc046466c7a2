#pragma once
// The two small dialogs that name, choose, rename and delete a settings file of one
// extension in the language folder: transit list configurations (".ptr"), general
// configurations, Arabic-part files, automatic-transit settings. The files that come with
// the program keep their names: they cannot be renamed or deleted, nor saved over by name.
// The caller sets the caption, the extension and fills the list before showing them.
#include "foundation/KeptValue.h"
#include "foundation/Variables.h"

#include <array>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Names the file under which settings are saved: ChosenName is name + Extension on OK.
class TDlgSavePreferencesListTransits : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgSavePreferencesListTransits(QWidget* owner = nullptr);

  // The names (no folder, no extension) of the files of the language folder matching
  // `mask`, sorted; `current`, when given and listed, is selected and copied to the edit.
  void FillFileList(const QString& current, const QString& mask);
  // False, with the error box, for a name that comes with the program.
  bool IsReplaceable(const QString& name) const;

  void Button1Click();     // OK
  void PDJButton1Click();  // delete, to the desktop trash
  void Button4Click();     // rename

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Edit1;
  QListWidget* ListBox1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button4;
  QPushButton* PDJButton1;
  QString Extension;
  QString ChosenName;
};

// Chooses an existing settings file: ChosenFile is name + Extension on OK.
class TDlgLoadPreferencesListTransits : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgLoadPreferencesListTransits(QWidget* owner = nullptr);

  // The files of the language folder matching `mask`; with "*_parts*.cnf" the working
  // copies ("…_1.cnf") are not offered. A selection moves to the first line.
  void FillFileList(const QString& mask);
  // The same without that filter, `current` selected when listed.
  void RefillList(const QString& current, const QString& mask);
  // False, with the error box, for a name that comes with the program.
  bool testfilename(const QString& name) const;

  void OkClick();
  void Button1Click();  // delete, to the desktop trash
  void Button4Click();  // rename

  QLabel* Image1;
  QLabel* Label1;
  QListWidget* ListBox1;
  QPushButton* s;  // OK
  QPushButton* CancelBtn;
  QPushButton* Button1;
  QPushButton* Button4;
  QString ChosenFile;
  QString Extension;
  QString Mask;
};

// The settings-file name rules shared by both dialogs and their callers.
namespace ConfigFileNames {
// The characters a file name may not carry in a configuration name, typed as "_".
QString ReplaceForbidden(QString name);
// The files of the language folder matching `mask`, without folder and extension.
QStringList Listed(const QString& mask);
// Renames `from` to `to` (names without extension) in the language folder, asking the
// new name; true when renamed. A name that leaves the folder or takes an existing
// file's place is refused with its error box.
bool AskAndRename(const QString& from, const QString& extension);
}  // namespace ConfigFileNames

// The declination graph draws some points in colours of its own: Venus, Jupiter, Neptune,
// the Moon's nodes and the Part of Fortune in palette colour 13; Saturn and the points 12
// to 14 and 23 to 25 in colour 7; the Ascendant and the Midheaven in colour 14.
// Sets those entries of the point colours (Vars.PlanesColors); the others stay.
void SetDeclinationGraphColors();

// While it lives, the point colours are the declination graph's; the user's own come
// back when it goes out of scope, also on an exception.
class TDeclinationGraphColors {
public:
  TDeclinationGraphColors();

private:
  TKeptValue<std::array<TColor, 44>> kept_;
};
