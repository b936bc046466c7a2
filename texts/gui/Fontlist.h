#pragma once
// "Choisir une police de caractères": the font family and size of text pages, chosen
// from the screen's fonts with a live sample, and, when asked, the colour of the
// interpretation texts. The colour goes into the setting TextInterpColor and into the
// paragraph, italic paragraph and later `color` rules of the interpretation style sheet
// ("css/StyleZULInterp.css"), so that the next interpretation page shows it; the colour
// dialog's custom colours are kept in "ColorsFonts.cfg" of the language folder.
#include <QColor>
#include <QDialog>
#include <QString>

#include <optional>

class QColorDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// A colour value of the settings ($BBGGRR, red in the low byte) as the pages write it:
// "#" and red, green, blue in six lower-case hexadecimal digits.
QString InterpColorHex(quint32 colorValue);
// The style sheet with the colour put in: the first `color` after "P{", the first after
// "P.italic{" and every later `color` property. Only properties named `color` change
// (a background-color keeps its value). Nothing when the sheet has no "P{".
std::optional<QString> SheetWithInterpColor(const QString& sheet, quint32 colorValue);

// The colour dialog's sixteen custom colours, as lines "ColorA=rrggbb" … "ColorP=rrggbb".
bool SaveCustomColors(const QString& path);
void LoadCustomColors(const QString& path);

class TDlgFontList : public QDialog {
  Q_OBJECT
public:
  // `showColor`: the colour button and its swatch. `size`: the size first shown; below
  // -100 the size box, its label and the sample stay hidden.
  TDlgFontList(QWidget* owner, bool showColor, int size);

  // Selects the first font named `family` (any case); false when the list has none.
  bool SelectFont(const QString& family);
  // The size box's range and value (the caller's).
  void SetSizeRange(int minimum, int maximum);
  int ChosenSize() const;
  // The sample's family: the font chosen on OK.
  QString ChosenFamily() const;

  QLabel* Image1;
  QLabel* FontLabel;
  QLabel* Label1;
  QLabel* ControlFontStyle;
  QFrame* Shape1;
  QListWidget* ListBoxFontes;
  QPushButton* Button1;
  QPushButton* Button2;
  QSpinBox* UpDown1;  // the size box ("Edit1") with its arrows
  QPushButton* ButtonColors;

  QLineEdit* Edit1() const;

private:
  void FormCreate();
  void ListBoxFontesClick();
  void UpdateSample();
  void Button1Click();
  void ButtonColorsClick();
  void PaintSwatch();
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The interpretation documents' "Police et couleur": the family of the interpretation
// texts (the setting TextInterpOptions_tf, kept by the global settings) and, through the
// colour button, their colour. True on OK.
bool ChooseInterpretationFont(QWidget* owner);
