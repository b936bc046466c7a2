#pragma once
// The small modal dialogs of the chart designs: the texture chooser, the list of
// designs that can be put back to their shipped form, the name dialog of "Sauver"
// and "Nouveau", and the design chooser with its deletion. Each lives for one modal
// showing; the caller reads its result after Accepted.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// Copies an outside picture into `folder`, unless the folder holds the same picture
// under its name; a different picture of that name keeps its place and the copy takes
// name_2, name_3 …. `name` receives the file name in the folder.
bool CopyPictureIntoFolder(const QString& source, const QString& folder, QString& name);

// One row of the design table as the lists show it.
struct TDesignRow {
  int Indx = 0;
  QString Name;  // display name in the edition's language
};

// The designs the given filter selects, in table order; empty when the table cannot be read.
enum class TDesignFilter {
  All,         // every design
  Restorable,  // designs shipped with a pristine copy: 0-4, 6, 7, 11-14
  Choosable    // designs a chart tab can use: all but 2 and 8-10
};
std::vector<TDesignRow> ReadDesignRows(TDesignFilter filter);
// The preview picture stored with a design (empty when it has none).
QPixmap DesignPreview(int indx);

// Deletes design `indx` after the user's consent: refused (with a message) for the
// design in use (the setting ChartType); its row and its elements go in one
// transaction, and a failure leaves both. True when the design is gone.
bool DeleteDesignAsked(int indx, const QString& name);

// A list of designs with the preview of the current one and "Effacer modèle",
// enabled above `deletableAbove`. The design chooser and the multiple-chart dialog
// share it.
class TDesignPicker : public QWidget {
  Q_OBJECT
public:
  TDesignPicker(QWidget* parent, int deletableAbove, const QString& deleteCaption);
  // Lists the choosable designs and makes `indx` current (the first row when absent).
  void OpenDesignList(int indx);
  // The design of the current row; -1 when the list is empty.
  int CurrentDesign() const;
  // "Effacer modèle" on the current row; after a deletion the list shows every design.
  void DeleteCurrent();

  QListWidget* Grid;
  QLabel* Preview;
  QPushButton* DeleteButton;

private:
  void Fill(const std::vector<TDesignRow>& rows, int indx);
  void DesignRowChanged();
  int deletableAbove_;
};

class TDlgTextures : public QDialog {
  Q_OBJECT
public:
  explicit TDlgTextures(QWidget* parent = nullptr);
  // Shows the texture at the position and its name.
  void ShowTexture();
  // What "Charger autre texture" does with the chosen file: copied into the images
  // folder when it lies elsewhere (under a new name when a different picture has its
  // name there), listed when new, made the position. False when it cannot be copied.
  bool LoadExternalTexture(const QString& path);

  QStringList TextureList;
  QString TextureFile;  // the result: a file name of the images folder
  QSpinBox* UpDown1;
  QLabel* Image1;
  QLabel* Label1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;

  void accept() override;

private:
  void Button1Click();
};

class TDlgRestoreChart : public QDialog {
  Q_OBJECT
public:
  explicit TDlgRestoreChart(QWidget* parent = nullptr);
  int ChosenDesign = -1;
  QListWidget* ListBox1;
  void accept() override;

private:
  std::vector<TDesignRow> rows_;
};

class TDlgSave_Chart : public QDialog {
  Q_OBJECT
public:
  explicit TDlgSave_Chart(QWidget* parent = nullptr);
  int ChosenDesign = -1;
  QListWidget* ListBox1;
  QLineEdit* Edit1;
  void accept() override;

private:
  std::vector<TDesignRow> rows_;
};

class TDlgChoose_Chart : public QDialog {
  Q_OBJECT
public:
  explicit TDlgChoose_Chart(QWidget* parent = nullptr);
  int SavedDesign = 0;
  int ChosenDesign = -1;
  TDesignPicker* Picker;
  void accept() override;
  void reject() override;

signals:
  // "Aide": the help topic of the dialog.
  void HelpRequested(int topic);
};
