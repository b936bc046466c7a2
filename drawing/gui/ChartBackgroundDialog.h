#pragma once
// The background of the chart pages: the picture named by the background of the
// "body" rule of css/StyleZUL.css in the language folder, and the dialog that
// chooses it (a picture, or a plain colour kept as a small picture of that colour).
#include <QColor>
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

// Where the background of the page body stands in a style sheet. Only rules whose
// selector list names "body" on its own count ("body.noinfos" is another rule);
// the first of them that declares a background is the body rule.
struct TBodyBackground {
  bool HasUrl = false;  // the declaration names a picture
  QString Url;          // the address between "url(" and ")", quotes and blanks removed
  QColor Colour;        // the plain colour the declaration names, when it does
  // The text to replace by "url(…)" (ReplaceStart, ReplaceLength) or, without a
  // picture, where to put one.
  qsizetype ReplaceStart = 0;
  qsizetype ReplaceLength = 0;
  QString Insert;  // what goes around the address when none stands yet: "%1" is "url(…)"
};

// The body background of a style sheet; nothing when no body rule declares a background.
std::optional<TBodyBackground> FindBodyBackground(const QString& css);
// Makes the body background name `url` (already safe for a style sheet); false when
// the sheet has no body rule with a background, the text then unchanged.
bool SetBodyBackgroundUrl(QString& css, const QString& url);

// The local file an address of the style sheet names, resolved from the folder of
// the sheet (`cssFolder`, a path); empty for an address that is no local file.
QString PictureOfCssUrl(const QString& url, const QString& cssFolder);
// The address of a local picture as the style sheet in `cssFolder` names it: relative
// to that folder, "/" separators, every character that could end or break the address
// percent-encoded.
QString CssUrlOfPicture(const QString& path, const QString& cssFolder);

// The plain colour pictures: "images/bgUni-" + the colour value as six hexadecimal
// digits, blue first (pure red is "0000FF"), + ".jpg".
QString PlainColourPictureName(const QColor& colour);
// The colour a plain colour picture's path names; nothing for another picture.
std::optional<QColor> ColourOfPlainColourPicture(const QString& path);
// The settings' colour value (0x00BBGGRR) and back.
QColor ColourOfSettingValue(int32_t value);
int32_t SettingValueOfColour(const QColor& colour);

class TDlgBkgChart : public QDialog {
  Q_OBJECT
public:
  explicit TDlgBkgChart(QWidget* parent = nullptr);

  // Reads the current background from the style sheet into the dialog.
  void ReadStyleSheet();
  // Redraws the preview for the mode.
  void ShowPreview();
  // Loads a picture file into the preview; false, the preview unchanged, when it cannot.
  bool LoadPicture(const QString& path);
  // What the picture "Changer" does with a chosen file; the colour "Changer" with a colour.
  void ChoosePicture(const QString& path);
  void ChooseColour(const QColor& colour);
  // "Arrière-plan par défaut": the shipped paper, written into the style sheet at once.
  void DefaultBackground();

  int Mode = 1;            // 0 plain colour, 1 picture
  QString PicturePath;     // full path; empty when the sheet names no usable picture
  QColor Colour;           // the swatch
  QLabel* Image1;          // the dialog's own background
  QRadioButton* RadioButton1;  // "Image "
  QRadioButton* RadioButton2;  // "Fond uni"
  QPushButton* Button1;        // picture "Changer"
  QPushButton* Button2;        // colour "Changer"
  QPushButton* Button3;        // "Arrière-plan par défaut"
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
  QPushButton* BtnHelp;
  QLabel* Label1;   // the picture path, shortened
  QLabel* Swatch;   // the plain colour
  QLabel* Preview;  // inside the scroll box
  QScrollArea* ScrollBox1;

  void accept() override;

protected:
  void resizeEvent(QResizeEvent* event) override;

signals:
  void HelpRequested(int topic);

private:
  void SetMode(int mode);
  void ShowPath();
  void PickPictureFile();
  void PickColour();
};
