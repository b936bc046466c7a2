#pragma once
// The editor of one Arabic-part formula, opened from the formula cell of the options
// dialog's parts grid: three operands picked from lists (a point, a house cusp, the ruler
// of a house, the ruler of a point's position, a point's position), a degree value or
// another part, joined by "+" or "-". The coded formula is what the parts computation reads.
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A combo box whose drop-down list shows, as the item's tooltip, the whole text of an
// entry too wide for the list.
class TMouseComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TMouseComboBox(QWidget* parent = nullptr);
  int addEntry(const QString& text);
  void showPopup() override;
};

class TDlgArabicParts : public QDialog {
  Q_OBJECT
public:
  // `shortNames`: the usage names of the grid's parts, in grid order; `formula`: the cell's.
  TDlgArabicParts(QWidget* owner, const QStringList& shortNames, const QString& formula);

  void DecodeFormula(const QString& formula);
  // Selects in `list` the entry the coded operand stands for (none when unknown).
  void DecodeOperand(int operand, const QString& text, QComboBox* list);
  void UpdateFormula();
  // The code of an operand's text (a list entry, a degree value, or a part's name).
  QString OperandCode(const QString& text) const;

  // The texts of the operand lists in the edition's language.
  static QString HouseRulerText(int house);
  static QString PositionRulerText(int point);
  static QString PositionText(int point);
  static QString PartPrefix();

  TMouseComboBox* Box1;
  TMouseComboBox* Box2;
  TMouseComboBox* Box3;
  TMouseComboBox* Parts1;
  TMouseComboBox* Parts2;
  QComboBox* ComboBox1;
  QComboBox* ComboBox2;
  QButtonGroup* RadioGroup2;  // type of the second operand: 0 list, 1 degrees, 2 part
  QButtonGroup* RadioGroup1;  // type of the third
  QLineEdit* Edit2;
  QLineEdit* Edit1;
  QLineEdit* Edit3;  // name
  QLineEdit* Edit4;  // usage
  QLabel* Soluce;
  QLabel* Label6;
  QString Formula;

private:
  void SetType(QButtonGroup* group, int type);
  void EnableTypes();
  QString OperandText(QButtonGroup* group, QComboBox* box, QLineEdit* edit, QComboBox* parts) const;
  bool m_decoding = false;
};

// The help text of the abbreviations ("helpParts.txt" of the language folder), modal.
class TMemoHelps : public QDialog {
  Q_OBJECT
public:
  explicit TMemoHelps(QWidget* owner, const QString& path);
  QPlainTextEdit* Memo1;
};
