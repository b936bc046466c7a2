#include "drawing/gui/ChartBackgroundDialog.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/TextureSprites.h"
#include "drawing/gui/DesignDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kBackgroundHelpTopic = HelpTopic::ChartBackground;
constexpr int kShownPathLength = 40;

QString BackgroundSheetPath() { return LangResPath(QStringLiteral("css/StyleZUL.css")); }
QString BackgroundSheetFolder() { return QFileInfo(BackgroundSheetPath()).absolutePath(); }
QString BackgroundPicturesFolder() { return LangResPath(QStringLiteral("images/")); }

// Comments blanked out, so that positions in the copy are positions in the sheet.
QString CssWithoutComments(const QString& css) {
  QString text = css;
  for (qsizetype i = text.indexOf(QLatin1String("/*")); i >= 0; i = text.indexOf(QLatin1String("/*"), i)) {
    qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
    end = end < 0 ? text.size() : end + 2;
    for (qsizetype k = i; k < end; ++k) text[k] = u' ';
    i = end;
  }
  return text;
}

bool CssSelectsBody(const QString& selectors) {
  for (const QString& s : selectors.split(u','))
    if (s.trimmed().compare(QLatin1String("body"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The end of the block opened at `open` (the position of its "}" or the text's end).
qsizetype CssBlockEnd(const QString& text, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < text.size(); ++i) {
    if (text[i] == u'{') ++depth;
    if (text[i] == u'}' && --depth == 0) return i;
  }
  return text.size();
}

struct TCssDeclaration {
  QString Property;  // lower case
  qsizetype ValueStart = 0, ValueEnd = 0;  // the value, blanks trimmed
};

// The declarations of a rule body [from, to); a ";" inside parentheses (an address) splits nothing.
std::vector<TCssDeclaration> CssDeclarations(const QString& text, qsizetype from, qsizetype to) {
  std::vector<TCssDeclaration> out;
  qsizetype start = from;
  int parens = 0;
  for (qsizetype i = from; i <= to; ++i) {
    const QChar c = i < to ? text[i] : QChar(u';');
    if (c == u'(') ++parens;
    if (c == u')' && parens > 0) --parens;
    if (c != u';' || (parens > 0 && i < to)) continue;
    const qsizetype colon = text.indexOf(u':', start);
    if (colon >= 0 && colon < i) {
      TCssDeclaration d;
      d.Property = text.mid(start, colon - start).trimmed().toLower();
      d.ValueStart = colon + 1;
      d.ValueEnd = i;
      while (d.ValueStart < d.ValueEnd && text[d.ValueStart].isSpace()) ++d.ValueStart;
      while (d.ValueEnd > d.ValueStart && text[d.ValueEnd - 1].isSpace()) --d.ValueEnd;
      out.push_back(d);
    }
    start = i + 1;
    parens = 0;
  }
  return out;
}

QColor CssColourInValue(const QString& value) {
  for (const QString& word : value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    const QColor c = QColor::fromString(word);
    if (c.isValid()) return c;
  }
  return {};
}

bool BkgPictureInsideFolder(const QString& path, const QString& folder) {
  const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + u'/';
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(f);
}

}  // namespace

std::optional<TBodyBackground> FindBodyBackground(const QString& css) {
  const QString text = CssWithoutComments(css);
  qsizetype selectorStart = 0;
  while (true) {
    const qsizetype open = text.indexOf(u'{', selectorStart);
    if (open < 0) return std::nullopt;
    const QString selectors = text.mid(selectorStart, open - selectorStart).trimmed();
    const qsizetype close = CssBlockEnd(text, open);
    // A sheet cut inside a rule is not written into.
    if (close >= text.size()) return std::nullopt;
    // At-rules (@media, @font-face …) and other selectors are passed over whole.
    if (!selectors.startsWith(u'@') && CssSelectsBody(selectors)) {
      const std::vector<TCssDeclaration> decls = CssDeclarations(text, open + 1, close);
      TBodyBackground found;
      bool any = false;
      const TCssDeclaration* shorthand = nullptr;
      const TCssDeclaration* image = nullptr;
      for (const TCssDeclaration& d : decls) {
        if (!d.Property.startsWith(QLatin1String("background"))) continue;
        any = true;
        const QString value = text.mid(d.ValueStart, d.ValueEnd - d.ValueStart);
        if (d.Property == QLatin1String("background") || d.Property == QLatin1String("background-color"))
          if (!found.Colour.isValid()) found.Colour = CssColourInValue(value);
        if (d.Property == QLatin1String("background") && !shorthand) shorthand = &d;
        if (d.Property == QLatin1String("background-image") && !image) image = &d;
        if (found.HasUrl || (d.Property != QLatin1String("background") && d.Property != QLatin1String("background-image")))
          continue;
        const qsizetype url = value.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive);
        const qsizetype end = url < 0 ? -1 : value.indexOf(u')', url + 4);
        if (url < 0 || end < 0) continue;
        found.HasUrl = true;
        QString address = value.mid(url + 4, end - url - 4).trimmed();
        if (address.size() >= 2 && (address.front() == u'"' || address.front() == u'\'') && address.back() == address.front())
          address = address.mid(1, address.size() - 2).trimmed();
        found.Url = address;
        found.ReplaceStart = d.ValueStart + url;
        found.ReplaceLength = end + 1 - url;
        found.Insert = QStringLiteral("%1");
      }
      if (!any) {
        selectorStart = close + 1;
        continue;
      }
      if (!found.HasUrl) {
        // A picture goes beside the colour of the shorthand, in place of the value of
        // "background-image" (such as "none"), or into a declaration of its own.
        if (shorthand) {
          found.ReplaceStart = shorthand->ValueEnd;
          found.Insert = QStringLiteral(" %1");
        } else if (image) {
          found.ReplaceStart = image->ValueStart;
          found.ReplaceLength = image->ValueEnd - image->ValueStart;
          found.Insert = QStringLiteral("%1");
        } else {
          qsizetype p = close;
          while (p > open + 1 && text[p - 1].isSpace()) --p;
          found.ReplaceStart = p;
          found.Insert = text[p - 1] == u';' || text[p - 1] == u'{' ? QStringLiteral(" background-image: %1;")
                                                                   : QStringLiteral("; background-image: %1;");
        }
      }
      return found;
    }
    selectorStart = close + 1;
  }
}

bool SetBodyBackgroundUrl(QString& css, const QString& url) {
  const std::optional<TBodyBackground> bg = FindBodyBackground(css);
  if (!bg) return false;
  css.replace(bg->ReplaceStart, bg->ReplaceLength, bg->Insert.arg(QStringLiteral("url(") + url + u')'));
  return true;
}

QString PictureOfCssUrl(const QString& url, const QString& cssFolder) {
  if (url.trimmed().isEmpty()) return {};
  QString address = url.trimmed();
  address.replace(u'\\', u'/');
  const QUrl resolved = QUrl::fromLocalFile(QDir::cleanPath(cssFolder) + u'/').resolved(QUrl(address));
  if (!resolved.isLocalFile()) return {};
  return QDir::cleanPath(resolved.toLocalFile());
}

QString CssUrlOfPicture(const QString& path, const QString& cssFolder) {
  const QString relative = QDir(cssFolder).relativeFilePath(QFileInfo(path).absoluteFilePath());
  return QString::fromLatin1(QUrl::toPercentEncoding(relative, "/._-~"));
}

QColor ColourOfSettingValue(int32_t value) {
  const uint32_t v = uint32_t(value) & 0xFFFFFFu;
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int32_t SettingValueOfColour(const QColor& colour) {
  return int32_t(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

QString PlainColourPictureName(const QColor& colour) {
  const QString digits = QString::number(SettingValueOfColour(colour), 16).toUpper().rightJustified(6, u'0');
  return QStringLiteral("images/bgUni-%1.jpg").arg(digits);
}

std::optional<QColor> ColourOfPlainColourPicture(const QString& path) {
  const qsizetype at = path.indexOf(QLatin1String("bgUni-"), 0, Qt::CaseInsensitive);
  if (at < 0) return std::nullopt;
  const QString digits = path.mid(at + 6, 6);
  bool ok = false;
  const int value = digits.size() == 6 ? digits.toInt(&ok, 16) : 0;
  if (!ok) return std::nullopt;
  return ColourOfSettingValue(value);
}

// ---- The dialog ----

TDlgBkgChart::TDlgBkgChart(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgBkgChart"));
  setWindowTitle(GetResText(QStringLiteral("dbkg0")));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  LoadFormBackground(Image1);
  Image1->setScaledContents(true);

  RadioButton1 = new QRadioButton(QStringLiteral("Image "), this);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(QStringLiteral("Fond uni"), this);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  Button1 = new QPushButton(QStringLiteral("Changer"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Changer"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Arrière-plan par défaut"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setMinimumWidth(280);
  Swatch = new QLabel(this);
  Swatch->setObjectName(QStringLiteral("Shape1"));
  Swatch->setFixedSize(40, 20);
  Swatch->setAutoFillBackground(true);
  Preview = new QLabel;
  Preview->setObjectName(QStringLiteral("Preview"));
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidget(Preview);
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setFixedSize(360, 240);
  BtnOk = new QPushButton(GetResText(QStringLiteral("_30064")), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(GetResText(QStringLiteral("_30065")), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  BtnHelp = new QPushButton(GetResText(QStringLiteral("_30066")), this);
  BtnHelp->setObjectName(QStringLiteral("BtnHelp"));

  auto* choices = new QGridLayout;
  choices->addWidget(RadioButton1, 0, 0);
  choices->addWidget(Button1, 0, 1);
  choices->addWidget(Label1, 0, 2);
  choices->addWidget(RadioButton2, 1, 0);
  choices->addWidget(Button2, 1, 1);
  choices->addWidget(Swatch, 1, 2, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button3);
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  buttons->addWidget(BtnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(ScrollBox1, 0, Qt::AlignHCenter);
  layout->addLayout(buttons);

  TranslateForm(this);
  Mode = Vars.TypeBkgChart == 0 ? 0 : 1;
  Colour = ColourOfSettingValue(Vars.BkgColorChart);
  ReadStyleSheet();

  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) SetMode(1); });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) SetMode(0); });
  connect(Button1, &QPushButton::clicked, this, [this] { PickPictureFile(); });
  connect(Button2, &QPushButton::clicked, this, [this] { PickColour(); });
  connect(Button3, &QPushButton::clicked, this, [this] { DefaultBackground(); });
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnHelp, &QPushButton::clicked, this, [this] { emit HelpRequested(kBackgroundHelpTopic); });
}

void TDlgBkgChart::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Image1->setGeometry(rect());
  Image1->lower();
}

void TDlgBkgChart::ReadStyleSheet() {
  const std::optional<TBodyBackground> bg = FindBodyBackground(LoadFileToStr(BackgroundSheetPath()));
  PicturePath.clear();
  if (bg && bg->HasUrl) PicturePath = PictureOfCssUrl(bg->Url, BackgroundSheetFolder());
  if (const std::optional<QColor> plain = ColourOfPlainColourPicture(PicturePath)) {
    Colour = *plain;
    Mode = 0;
  } else if (!PicturePath.isEmpty()) {
    Mode = 1;
  } else if (bg) {
    // A body background without a picture is a plain colour: the one the page shows.
    if (bg->Colour.isValid()) Colour = bg->Colour;
    Mode = 0;
  }
  ShowPath();
  Button1->setEnabled(false);
  Button2->setEnabled(false);
  SetMode(Mode);
}

void TDlgBkgChart::ShowPath() {
  Label1->setText(PicturePath.isEmpty() ? GetResText(QStringLiteral("dbkg4"))
                                        : MiddleEllipsis(QDir::toNativeSeparators(PicturePath), kShownPathLength));
  Label1->setToolTip(PicturePath);
}

void TDlgBkgChart::SetMode(int mode) {
  Mode = mode;
  {
    const QSignalBlocker b1(RadioButton1), b2(RadioButton2);
    RadioButton1->setChecked(mode == 1);
    RadioButton2->setChecked(mode == 0);
  }
  Button1->setEnabled(mode == 1);
  Button2->setEnabled(mode == 0);
  ShowPreview();
}

void TDlgBkgChart::ShowPreview() {
  QPalette p = Swatch->palette();
  p.setColor(QPalette::Window, Colour);
  Swatch->setPalette(p);
  if (Mode == 0) {
    QPixmap plain(ScrollBox1->viewport()->size() - QSize(1, 1));
    plain.fill(Colour);
    Preview->setPixmap(plain);
    Preview->resize(plain.size());
    return;
  }
  if (PicturePath.isEmpty()) {
    Preview->clear();
    return;
  }
  LoadPicture(PicturePath);
}

bool TDlgBkgChart::LoadPicture(const QString& path) {
  QImage picture;
  if (!LoadPictureFile(picture, path)) return false;
  Preview->setPixmap(QPixmap::fromImage(picture));
  Preview->resize(picture.size());
  return true;
}

void TDlgBkgChart::ChoosePicture(const QString& path) {
  if (!path.isEmpty()) {
    PicturePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    ShowPath();
  }
  SetMode(1);
}

void TDlgBkgChart::ChooseColour(const QColor& colour) {
  if (colour.isValid()) Colour = colour;
  SetMode(0);
}

void TDlgBkgChart::PickPictureFile() {
  TFileDialog dialog(this, GetResText(QStringLiteral("dbkg1")), BackgroundPicturesFolder(),
                     QStringLiteral("Images (*.bmp *.gif *.jpg *.jpeg *.png)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!PicturePath.isEmpty() && QFileInfo::exists(PicturePath)) dialog.selectFile(PicturePath);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  ChoosePicture(chosen ? dialog.selectedFiles().constFirst() : QString());
}

void TDlgBkgChart::PickColour() {
  ChooseColour(QColorDialog::getColor(Colour, this));
}

void TDlgBkgChart::DefaultBackground() {
  QString css = LoadFileToStr(BackgroundSheetPath());
  if (SetBodyBackgroundUrl(css, QStringLiteral("../images/paper.jpg")) && !SaveStrToFile(BackgroundSheetPath(), css))
    ShowErrorBox(FormatResText(QStringLiteral("dbkg3"), BackgroundSheetPath()));
  Mode = Vars.TypeBkgChart == 0 ? 0 : 1;
  ReadStyleSheet();
  SetMode(1);
}

void TDlgBkgChart::accept() {
  QImage picture;
  if (Mode == 1 && !LoadPictureFile(picture, PicturePath)) {
    ShowErrorBox(GetResText(QStringLiteral("dbkg2")));
    return;
  }
  QString css = LoadFileToStr(BackgroundSheetPath());
  const bool hasRule = FindBodyBackground(css).has_value();
  QString shown = PicturePath;
  if (Mode == 1 && !BkgPictureInsideFolder(PicturePath, LangResPath(QString()))) {
    // The page and the drawing find their pictures in the language folder: a picture
    // from elsewhere is copied into its images (under a new name when another picture
    // holds its name there).
    QString name;
    if (!CopyPictureIntoFolder(PicturePath, BackgroundPicturesFolder(), name)) {
      ShowErrorBox(FormatResText(QStringLiteral("dbkg3"), BackgroundPicturesFolder()));
      return;
    }
    shown = QDir::cleanPath(QDir(BackgroundPicturesFolder()).filePath(name));
  }
  if (Mode == 0 && hasRule) {
    QImage plain(32, 32, QImage::Format_RGB32);
    plain.fill(Colour);
    shown = LangResPath(PlainColourPictureName(Colour));
    QDir().mkpath(QFileInfo(shown).absolutePath());
    if (!SaveBitmapAsJpeg(plain, shown)) {
      ShowErrorBox(FormatResText(QStringLiteral("dbkg3"), shown));
      return;
    }
  }
  if (hasRule) {
    SetBodyBackgroundUrl(css, CssUrlOfPicture(shown, BackgroundSheetFolder()));
    if (!SaveStrToFile(BackgroundSheetPath(), css)) {
      ShowErrorBox(FormatResText(QStringLiteral("dbkg3"), BackgroundSheetPath()));
      return;
    }
  }
  if (Mode == 1) PicturePath = shown;
  // The settings change only once the files they describe are in place.
  Vars.FondImageChart = PicturePath;
  Vars.BkgColorChart = SettingValueOfColour(Colour);
  Vars.TypeBkgChart = uint8_t(Mode);
  QDialog::accept();
}
