#pragma once
// The small dialogs that collect one choice for a technique computed elsewhere: the point
// equal houses are counted from, the house and point of derived houses, the planet and the
// cycle of a planetary return, the passage of a point into a house, a sign or a degree, and
// the parts of the chart's HTML document.

#include <QDialog>
#include <QSpinBox>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TFrameDateProg;

// Rows of chart points (the point number in Qt::UserRole): the point's glyph at the left,
// its name 25 pixels to the right.
class TPointGlyphDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// "Choisir la planète": the point (0..27) from which equal houses are counted.
class TDlgPlanesEgales : public QDialog {
  Q_OBJECT
public:
  explicit TDlgPlanesEgales(QWidget* owner);
  int Point = 16;

  QLabel* Image1;
  QListWidget* RadioGroup1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
};

// "Dériver l'Ascendant à partir de ": a house I..XII or one of eleven points.
class TDlgDeriverMaison1 : public QDialog {
  Q_OBJECT
public:
  explicit TDlgDeriverMaison1(QWidget* owner);
  int House = 0;   // 1..12 after OK
  int Point = -1;  // the point of the selected row after OK

  QLabel* Image1;
  QListWidget* ListBox1;  // houses
  QListWidget* ListBox2;  // points
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* Button1;   // help

private:
  void OKBtnClick();
};

// The planet last chosen for a return, kept while the program runs.
int& LastReturnPlanet();

// "Choisir la planète ": Mercury .. the corrected Black Moon; Planet is 31 with no row.
class TPlaneChoice : public QDialog {
  Q_OBJECT
public:
  TPlaneChoice(QWidget* owner, int initialPlanet);
  int Planet = 31;

  QListWidget* ListBox1;
  QPushButton* OKBtn;
  QPushButton* PDJButton2;

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  void OKBtnClick();
};

// "Choisir le cycle de la planète": how many revolutions (or, for Mercury, Venus and
// Mars, which year). Offset is in days, or the year itself for those three.
class TDlgCyclesRev : public QDialog {
  Q_OBJECT
public:
  TDlgCyclesRev(QWidget* owner, int year, int planet);
  double Offset = 0.0;
  bool Variant = false;

  QLabel* Image1;
  QLabel* Label1;
  QListWidget* ListBox1;
  QSpinBox* Edit1;  // the year, for Mercury, Venus and Mars
  QCheckBox* CheckBox1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

protected:
  void keyPressEvent(QKeyEvent* e) override;

private:
  void OKBtnClick();
  int planet_;
};

// The point chooser of the position search: the arrows step through the active points.
class TPointUpDown : public QSpinBox {
  Q_OBJECT
public:
  explicit TPointUpDown(QWidget* parent);
  void stepBy(int steps) override;

protected:
  QString textFromValue(int value) const override;
};

// "Chercher une planète dans un signe ou une maison".
class TDlgSearchPlaneReadings : public QDialog {
  Q_OBJECT
public:
  TDlgSearchPlaneReadings(QWidget* owner, bool withDegree);
  int House = -1;   // 1..12 when a house was chosen
  int Sign = -1;    // 1..12 when a sign was chosen
  double StartDate = 0.0;
  int Point = 0;
  double Degree = -1.0;  // the longitude of "Degré particulier", else -1

  QLabel* Image1;
  TPointUpDown* UpDown1;
  QLabel* PaintBox1;  // the point's glyph
  QRadioButton* RadioButton1;  // Maison
  QRadioButton* RadioButton2;  // Signe
  QComboBox* ComboBox1;        // houses
  QComboBox* ComboBox2;        // signs
  QCheckBox* CheckBox1;        // Degré particulier
  QLabel* Label3;              // the hint beside the degree
  QLineEdit* Edit1;            // degrees within the sign
  QLineEdit* Edit2;            // minutes
  QLineEdit* Edit3;            // seconds
  TFrameDateProg* FrameDate;
  QPushButton* Button1;  // OK
  QPushButton* Button2;  // Cancel
  QPushButton* Button3;  // help

private:
  void FollowChoice();
  void ShowPoint();
  void Button1Click();
  bool withDegree_;
};

// "Options de création": the parts of the chart's HTML document and how it is sent.
class TDlgOptionsCreationHTML : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOptionsCreationHTML(QWidget* owner);
  bool PartChecked(int i) const;  // 0..2
  int SendIndex() const;          // 0 zip, 1 folder, 2 zip by e-mail

  QLabel* Image1;
  QLabel* Label1;
  QListWidget* CheckListBox1;
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButtons[3];
  QCheckBox* OpenAtEnd;  // open the document at the end (folder delivery)
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;
};

// The choices of the last "Options de création" confirmed, kept while the program runs
// for the chart's HTML document: the three parts and how it is sent.
struct THtmlCreationChoice {
  bool parts[3] = {true, false, false};
  int send = 0;
};
THtmlCreationChoice& HtmlCreationChoice();
