#include "texts/gui/Fontlist.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/FileReplace.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace {

const QString kSampleText = QStringLiteral("AaBbCc\u00C9\u00E9");

// Where a `color` property starts at `at`: the name stands alone (after a blank, "{" or
// ";") and a colon follows it. "background-color" or a class named "color" are not it.
bool IsColorProperty(const QString& sheet, qsizetype at) {
  if (at > 0) {
    const QChar before = sheet.at(at - 1);
    if (!before.isSpace() && before != u'{' && before != u';') return false;
  }
  qsizetype i = at + 5;
  while (i < sheet.size() && sheet.at(i).isSpace()) ++i;
  return i < sheet.size() && sheet.at(i) == u':';
}

qsizetype NextColorProperty(const QString& sheet, qsizetype from) {
  for (qsizetype at = sheet.indexOf(QLatin1String("color"), from, Qt::CaseInsensitive); at >= 0;
       at = sheet.indexOf(QLatin1String("color"), at + 5, Qt::CaseInsensitive))
    if (IsColorProperty(sheet, at)) return at;
  return -1;
}

// Puts `hex` as the value of the property at `at`, up to its ";" (or the end of its
// rule); returns where the property now ends.
qsizetype ReplaceColorValue(QString& sheet, qsizetype at, const QString& hex) {
  const qsizetype colon = sheet.indexOf(u':', at);
  qsizetype end = sheet.indexOf(u';', colon);
  const qsizetype close = sheet.indexOf(u'}', colon);
  if (end < 0 || (close >= 0 && close < end)) end = close < 0 ? sheet.size() : close;
  sheet.replace(colon + 1, end - colon - 1, hex);
  return colon + 1 + hex.size();
}

// A row of the font list, written in its own font at the default size.
class TFontRowDelegate : public QStyledItemDelegate {
public:
  TFontRowDelegate(QDialog* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics metrics(QFont(index.data().toString()));
    return QSize(option.rect.width(), metrics.boundingRect(QStringLiteral("Wg")).height() + 2);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The list is drawn: the wait of the form's creation is over.
    m_dialog->unsetCursor();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(QFont(index.data().toString()));
    painter->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
  }

private:
  QDialog* m_dialog;
};

QColor ColorOfValue(quint32 value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }
quint32 ValueOfColor(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

QString SheetPath() { return LangResPath(QStringLiteral("css/StyleZULInterp.css")); }
QString CustomColorsPath() { return LangResPath(QStringLiteral("ColorsFonts.cfg")); }

}  // namespace

QString InterpColorHex(quint32 colorValue) {
  return QStringLiteral("#%1").arg(ColorToRgb(colorValue) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

std::optional<QString> SheetWithInterpColor(const QString& sheet, quint32 colorValue) {
  const qsizetype paragraph = sheet.indexOf(QLatin1String("P{"));
  if (paragraph < 0) return std::nullopt;
  const QString hex = InterpColorHex(colorValue);
  QString out = sheet;
  qsizetype last = -1;
  if (const qsizetype at = NextColorProperty(out, paragraph + 2); at >= 0) last = ReplaceColorValue(out, at, hex);
  if (const qsizetype italic = out.indexOf(QLatin1String("P.italic{")); italic >= 0)
    if (const qsizetype at = NextColorProperty(out, italic + 9); at >= 0) last = std::max(last, ReplaceColorValue(out, at, hex));
  // Every later rule's colour follows, to the end of the sheet.
  if (last >= 0)
    for (qsizetype at = NextColorProperty(out, last); at >= 0; at = NextColorProperty(out, at))
      at = ReplaceColorValue(out, at, hex);
  return out;
}

bool SaveCustomColors(const QString& path) {
  QString text;
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    text += QStringLiteral("Color%1=%2\r\n").arg(QChar(u'A' + i), QColorDialog::customColor(i).name().mid(1));
  return ReplaceFileContents(path, text.toUtf8());
}

void LoadCustomColors(const QString& path) {
  const std::optional<QString> text = ReadTextFile(path);
  if (!text) return;
  for (const QString& line : text->split(u'\n')) {
    const QString l = line.trimmed();
    if (l.size() < 8 || !l.startsWith(QLatin1String("Color")) || l.at(6) != u'=') continue;
    const int index = l.at(5).unicode() - u'A';
    const QColor colour(u'#' + l.mid(7));
    if (index >= 0 && index < QColorDialog::customCount() && colour.isValid()) QColorDialog::setCustomColor(index, colour);
  }
}

TDlgFontList::TDlgFontList(QWidget* owner, bool showColor, int size) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgFontList"));
  setWindowTitle(QStringLiteral("Choisir une police de caractères"));
  setFixedSize(420, 330);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(rect());
  Image1->setScaledContents(true);
  ListBoxFontes = new QListWidget(this);
  ListBoxFontes->setObjectName(QStringLiteral("ListBoxFontes"));
  ListBoxFontes->setGeometry(12, 12, 240, 306);
  ListBoxFontes->setItemDelegate(new TFontRowDelegate(this));
  ListBoxFontes->setUniformItemSizes(false);
  FontLabel = new QLabel(this);
  FontLabel->setObjectName(QStringLiteral("FontLabel"));
  FontLabel->setGeometry(264, 12, 146, 20);
  ControlFontStyle = new QLabel(this);
  ControlFontStyle->setObjectName(QStringLiteral("ControlFontStyle"));
  ControlFontStyle->setGeometry(264, 38, 146, 60);
  ControlFontStyle->setAlignment(Qt::AlignCenter);
  Label1 = new QLabel(QStringLiteral("Taille"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(264, 108, 60, 22);
  UpDown1 = new QSpinBox(this);
  UpDown1->setObjectName(QStringLiteral("Edit1"));
  UpDown1->setGeometry(330, 106, 80, 26);
  UpDown1->setRange(-18, 18);
  UpDown1->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  QPalette black = UpDown1->palette();
  black.setColor(QPalette::Text, Qt::black);
  UpDown1->setPalette(black);
  Edit1()->installEventFilter(this);
  ButtonColors = new QPushButton(QStringLiteral("Couleur"), this);
  ButtonColors->setObjectName(QStringLiteral("ButtonColors"));
  ButtonColors->setGeometry(264, 150, 100, 28);
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setGeometry(372, 150, 38, 28);
  Shape1->setFrameShape(QFrame::Box);
  Shape1->setAutoFillBackground(true);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(264, 290, 70, 28);
  Button2 = new QPushButton(QStringLiteral("Annuler"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(340, 290, 70, 28);
  Button2->setDefault(true);
  // As designed: the size box and its label are hidden; the form's translation shows them.
  for (QWidget* w : {static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Label1)}) w->hide();
  setProperty("helpContext", int(HelpTopic::FontAndColour));
  // F1 opens the dialog's page in the help window.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [] { RequestHelpTopic(HelpTopic::FontAndColour); });

  FormCreate();

  ButtonColors->setVisible(showColor);
  Shape1->setVisible(showColor);
  if (size < -100)
    UpDown1->hide();
  else
    UpDown1->setValue(size);
  const bool sized = !UpDown1->isHidden();
  ControlFontStyle->setVisible(sized);
  Label1->setVisible(sized);
  if (showColor) PaintSwatch();

  connect(ListBoxFontes, &QListWidget::currentRowChanged, this, [this] { ListBoxFontesClick(); });
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpdateSample(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonColors, &QPushButton::clicked, this, [this] { ButtonColorsClick(); });
  ListBoxFontes->setFocus();
}

void TDlgFontList::FormCreate() {
  LoadFormBackground(Image1);
  TranslateForm(this);
  // The list of a screen with many fonts takes a moment to draw.
  setCursor(Qt::WaitCursor);
  ListBoxFontes->addItems(QFontDatabase::families());
  ControlFontStyle->setText(kSampleText);
}

QLineEdit* TDlgFontList::Edit1() const { return UpDown1->findChild<QLineEdit*>(); }

bool TDlgFontList::eventFilter(QObject* watched, QEvent* event) {
  // The size box takes digits and backspace; any other character is dropped.
  if (watched == Edit1() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TDlgFontList::SelectFont(const QString& family) {
  for (int i = 0; i < ListBoxFontes->count(); ++i)
    if (ListBoxFontes->item(i)->text().compare(family, Qt::CaseInsensitive) == 0) {
      ListBoxFontes->setCurrentRow(i);
      return true;
    }
  return false;
}

void TDlgFontList::SetSizeRange(int minimum, int maximum) { UpDown1->setRange(minimum, maximum); }

int TDlgFontList::ChosenSize() const { return UpDown1->value(); }

QString TDlgFontList::ChosenFamily() const { return FontLabel->text(); }

void TDlgFontList::ListBoxFontesClick() {
  if (ListBoxFontes->count() == 0) return;
  if (ListBoxFontes->currentRow() < 0) {
    const QList<QListWidgetItem*> named = ListBoxFontes->findItems(FontLabel->text(), Qt::MatchExactly);
    ListBoxFontes->setCurrentRow(named.isEmpty() ? 0 : ListBoxFontes->row(named.first()));
    return;  // the row change comes back here
  }
  FontLabel->setText(ListBoxFontes->currentItem()->text());
  UpdateSample();
}

void TDlgFontList::UpdateSample() {
  QFont font(FontLabel->text());
  // Positive sizes are points, negative ones pixels; 0 keeps the default size.
  const int size = UpDown1->value();
  if (size > 0) font.setPointSize(size);
  if (size < 0) font.setPixelSize(-size);
  ControlFontStyle->setFont(font);
}

void TDlgFontList::Button1Click() {
  if (!ListBoxFontes->currentItem() || !ListBoxFontes->currentItem()->isSelected()) return;  // stays open
  FontLabel->setText(ListBoxFontes->currentItem()->text());
  UpdateSample();
  accept();
}

void TDlgFontList::PaintSwatch() {
  QPalette p = Shape1->palette();
  p.setColor(QPalette::Window, ColorOfValue(quint32(Vars.TextInterpColor)));
  Shape1->setPalette(p);
}

void TDlgFontList::ButtonColorsClick() {
  // 1.
  if (QFileInfo::exists(CustomColorsPath())) LoadCustomColors(CustomColorsPath());
  QColorDialog dialog(ColorOfValue(quint32(Vars.TextInterpColor)), this);
  dialog.setObjectName(QStringLiteral("ColorDialog1"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return;
  // 2. The colour is kept (the next start reads it back) with the custom colours.
  Vars.TextInterpColor = int32_t(ValueOfColor(dialog.selectedColor()));
  SaveGlobalIni();
  SaveCustomColors(CustomColorsPath());
  PaintSwatch();
  // 3 to 6: the style sheet, written whole or not at all.
  const QString path = SheetPath();
  const std::optional<QString> sheet = SheetWithInterpColor(LoadFileToStr(path), quint32(Vars.TextInterpColor));
  if (!sheet) {
    ShowInfoBox(GetResText(QStringLiteral("fontdlg_nosheet")));
    return;
  }
  QString error;
  if (!ReplaceFileContents(path, sheet->toUtf8(), &error))
    ShowErrorBox(FormatResText(QStringLiteral("fontdlg_nowrite"), path, error));
}

bool ChooseInterpretationFont(QWidget* owner) {
  // The interpretation pages set their size themselves: no size box here.
  TDlgFontList dialog(owner, true, -1000);
  const QString current = FaceNameText(Vars.TextInterpOptions_tf);
  if (current.isEmpty() || !dialog.SelectFont(current)) dialog.SelectFont(QStringLiteral("DejaVu Serif"));
  if (dialog.exec() != QDialog::Accepted) return false;
  SetFaceName(Vars.TextInterpOptions_tf, dialog.ChosenFamily());
  SaveGlobalIni();
  return true;
}
