/*
 * Edits the coded formula of an Arabic part, three operands joined by two operators, in a dialog
 * with English or French texts. The constructor fills the lists and decodes the given formula into
 * the widgets; later changes to a list, a degree edit or a type button run UpdateFormula, which
 * writes both the readable form and the code. Both directions work through displayed texts:
 * decoding turns a code into a text and looks it up in a list, encoding compares the chosen text
 * with texts made anew. A second, smaller dialog shows a help file read-only.
 */
#include "settings/gui/ArabicPartsEditor.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/gui/FormTranslation.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Language 1 gives the English texts, any other value the French ones. The value must stay the
// same while the editor is open, because OperandCode compares list entries with texts built again
// at that moment.
bool English() { return Language() == 1; }

// The degree edits take "+", "-", ".", digits and "°".
void DegreeOnly(QLineEdit* edit) {
  // The edit is the validator's parent and so frees it. The pattern limits which characters are
  // typed, not their order, and an empty edit passes too.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+.0-9\u00B0]*")), edit));
}

// The characters of a degree value: digits, "." and "°", in order.
QString DegreeChars(const QString& text) {
  QString out;
  // Spaces and other characters are dropped, so "12 ° 30" becomes "12°30".
  for (QChar c : text)
    if (c.isDigit() || c == u'.' || c == QChar(0x00B0)) out += c;
  return out;
}

}  // namespace

// ---- TMouseComboBox ----

TMouseComboBox::TMouseComboBox(QWidget* parent) : QComboBox(parent) {}

int TMouseComboBox::addEntry(const QString& text) {
  addItem(text);
  return count() - 1;
}

void TMouseComboBox::showPopup() {
  // An entry wider than the list shows its whole text when the mouse is on it.
  const int width = view()->viewport()->width() - 4;
  const QFontMetrics metrics(font());
  // The tooltips are set again at each opening, since the font or the list width may have changed;
  // an entry that now fits gets an empty QVariant, which clears its old tooltip. With a width of
  // zero or less the limit is 1 pixel.
  for (int i = 0; i < count(); ++i)
    setItemData(i, metrics.horizontalAdvance(itemText(i)) > std::max(width, 1) ? itemText(i) : QVariant(),
                Qt::ToolTipRole);
  QComboBox::showPopup();
}

// ---- TDlgArabicParts ----

QString TDlgArabicParts::HouseRulerText(int house) {
  // This text is also the key of its entry: DecodeOperand searches the list for it and OperandCode
  // recognises it. Its wording must stay distinct from that of the other operand texts.
  return (English() ? QStringLiteral("Ruler of the House %1") : QStringLiteral("Maître de la Maison %1")).arg(HouseName(house));
}
QString TDlgArabicParts::PositionRulerText(int point) {
  return (English() ? QStringLiteral("Ruler of the %1' position") : QStringLiteral("Maître de la position de %1"))
      .arg(PlanetName(point));
}
QString TDlgArabicParts::PositionText(int point) {
  return (English() ? QStringLiteral("Position of %1") : QStringLiteral("Position de %1")).arg(PlanetName(point));
}
// OperandText puts this before a part's name and OperandCode takes it off again, so both must use
// the same text, trailing space included.
QString TDlgArabicParts::PartPrefix() { return English() ? QStringLiteral("Part of ") : QStringLiteral("Part de "); }

TDlgArabicParts::TDlgArabicParts(QWidget* owner, const QStringList& shortNames, const QString& formula)
    : QDialog(owner) {
  setObjectName(QStringLiteral("DlgArabicParts"));
  setWindowTitle(English() ? QStringLiteral("Arabic parts editor") : QStringLiteral("Editeur de parts arabes"));
  const auto box = [this](const char* name) {
    auto* b = new TMouseComboBox(this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  Box1 = box("Box1");
  Box2 = box("Box2");
  Box3 = box("Box3");
  Parts1 = box("Parts1");
  Parts2 = box("Parts2");
  for (TMouseComboBox* b : {Box1, Box2, Box3}) {
    // The three operand lists are filled alike. Up to point 29 an entry's index equals its number,
    // which DecodeFormula relies on when it selects index 16; after the gap at 30 and 31 it no
    // longer does: point 32 is at index 30, and the ruler of house 1 at index 42.
    for (int p = 0; p <= 43; ++p)
      if (p != 30 && p != 31) b->addEntry(PlanetName(p));
    for (int h = 1; h <= 12; ++h) b->addEntry(HouseRulerText(h));
    for (int p = 0; p <= 22; ++p) b->addEntry(PositionRulerText(p));
    for (int p = 0; p <= 22; ++p) b->addEntry(PositionText(p));
  }
  Parts1->addItems(shortNames);
  Parts2->addItems(shortNames);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  for (QComboBox* c : {ComboBox1, ComboBox2}) c->addItems({QStringLiteral("+"), QStringLiteral("-")});
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  DegreeOnly(Edit1);
  DegreeOnly(Edit2);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit4 = new QLineEdit(this);
  Edit4->setObjectName(QStringLiteral("Edit4"));
  Soluce = new QLabel(this);
  Soluce->setObjectName(QStringLiteral("Soluce"));
  Label6 = new QLabel(this);
  Label6->setObjectName(QStringLiteral("Label6"));

  const QStringList types = English() ? QStringList{QStringLiteral("A planet, a ruler, etc."),
                                                    QStringLiteral("Angle or position"), QStringLiteral("An arabic part")}
                                      : QStringList{QStringLiteral("Une planète, un maître, etc."),
                                                    QStringLiteral("Un angle ou une position"),
                                                    QStringLiteral("Une part arabe")};
  // The group is passed by reference to the pointer, so the lambda sets the dialog's member itself
  // and returns the frame for the layout.
  const auto typeGroup = [&](QButtonGroup*& group, const char* name) {
    auto* frame = new QGroupBox(QStringLiteral("Type"), this);
    frame->setObjectName(QLatin1String(name));
    group = new QButtonGroup(frame);
    auto* lay = new QVBoxLayout(frame);
    for (int i = 0; i < 3; ++i) {
      auto* r = new QRadioButton(types[i], frame);
      // The id given here is the operand type that SetType, EnableTypes and OperandText work with,
      // so the order of the three captions must match it.
      group->addButton(r, i);
      lay->addWidget(r);
    }
    return frame;
  };
  QGroupBox* g2 = typeGroup(RadioGroup2, "RadioGroup2");
  QGroupBox* g1 = typeGroup(RadioGroup1, "RadioGroup1");

  auto* grid = new QGridLayout(this);
  const auto label = [this](const QString& fr, const QString& en) { return new QLabel(English() ? en : fr, this); };
  grid->addWidget(label(QStringLiteral("Nom"), QStringLiteral("Name")), 0, 0);
  grid->addWidget(Edit3, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Usage"), this), 0, 2);
  grid->addWidget(Edit4, 0, 3);
  grid->addWidget(label(QStringLiteral("Planète ou cuspide"), QStringLiteral("Planet or cusp")), 1, 0);
  grid->addWidget(Box1, 1, 1, 1, 3);
  grid->addWidget(label(QStringLiteral("Opérateur"), QStringLiteral("Operator")), 2, 0);
  grid->addWidget(ComboBox1, 2, 1);
  grid->addWidget(label(QStringLiteral("Deuxième point"), QStringLiteral("Second point")), 3, 0);
  // The numbering crosses over: RadioGroup2 goes with Edit2 and Parts1 for the second operand,
  // RadioGroup1 with Edit1 and Parts2 for the third.
  grid->addWidget(g2, 3, 1);
  grid->addWidget(Box2, 3, 2);
  grid->addWidget(Edit2, 4, 2);
  grid->addWidget(Parts1, 5, 2);
  grid->addWidget(label(QStringLiteral("Opérateur"), QStringLiteral("Operator")), 6, 0);
  grid->addWidget(ComboBox2, 6, 1);
  grid->addWidget(label(QStringLiteral("Troisième point"), QStringLiteral("Third point")), 7, 0);
  grid->addWidget(g1, 7, 1);
  grid->addWidget(Box3, 7, 2);
  grid->addWidget(Edit1, 8, 2);
  grid->addWidget(Parts2, 9, 2);
  grid->addWidget(Soluce, 10, 0, 1, 4);
  grid->addWidget(Label6, 11, 0, 1, 4);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
  buttons->button(QDialogButtonBox::Cancel)->setText(English() ? QStringLiteral("Cancel") : QStringLiteral("Annuler"));
  grid->addWidget(buttons, 12, 0, 1, 4);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Decoding needs every widget above to exist and the lists to be filled. It runs before the
  // signals are connected and ends with its own update, so Formula is set even if the user changes
  // nothing.
  DecodeFormula(formula);
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (QComboBox* c : {static_cast<QComboBox*>(Box1), static_cast<QComboBox*>(Box2), static_cast<QComboBox*>(Box3),
                       static_cast<QComboBox*>(Parts1), static_cast<QComboBox*>(Parts2), ComboBox1, ComboBox2})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateFormula(); });
  for (QLineEdit* e : {Edit1, Edit2}) connect(e, &QLineEdit::textChanged, this, [this] { UpdateFormula(); });
  for (QButtonGroup* g : {RadioGroup1, RadioGroup2})
    connect(g, &QButtonGroup::idClicked, this, [this] {
      EnableTypes();
      UpdateFormula();
    });
}

void TDlgArabicParts::SetType(QButtonGroup* group, int type) {
  // The groups are exclusive, so checking one button unchecks the others. An id without a button
  // changes nothing.
  if (QAbstractButton* b = group->button(type)) b->setChecked(true);
}

void TDlgArabicParts::EnableTypes() {
  // Just the input of the checked type is enabled; the other two keep their content, so switching
  // back finds it again.
  const int t2 = RadioGroup2->checkedId(), t1 = RadioGroup1->checkedId();
  Box2->setEnabled(t2 == 0);
  Edit2->setEnabled(t2 == 1);
  Parts1->setEnabled(t2 == 2);
  Box3->setEnabled(t1 == 0);
  Edit1->setEnabled(t1 == 1);
  Parts2->setEnabled(t1 == 2);
}

void TDlgArabicParts::DecodeFormula(const QString& formula) {
  // Setting the widgets below would fire UpdateFormula on half-decoded states once the signals are
  // connected; the flag holds it back until all are set.
  m_decoding = true;
  QString ops[2], operands[3];
  QString rest = formula;
  int k = 0;
  // Cuts at the first two signs: "16+0-C3" gives the operands "16", "0" and "C3" with "+" and "-".
  // With fewer than two signs the third operand stays empty, which leads to the default formula
  // below.
  for (; k < 2; ++k) {
    const qsizetype at = rest.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    if (at < 0) break;
    operands[k] = rest.left(at).trimmed();
    ops[k] = rest.mid(at, 1);
    rest = rest.mid(at + 1);
  }
  operands[k] = rest.trimmed();
  if (k < 2) operands[k].clear();
  ComboBox1->setCurrentIndex(ops[0] == QLatin1String("-") ? 1 : 0);
  ComboBox2->setCurrentIndex(ops[1] == QLatin1String("-") ? 1 : 0);
  DecodeOperand(1, operands[0], Box1);
  // The order of the tests decides the type: a degree sign first, then a part's name regardless of
  // case, and a coded operand last. A part whose name looks like a code, such as "C3", is
  // therefore taken as the part.
  const auto second = [&](const QString& text, QButtonGroup* group, QLineEdit* edit, QComboBox* parts, QComboBox* list,
                          int n) {
    edit->clear();
    if (text.contains(QChar(0x00B0))) {
      edit->setText(DegreeChars(text));
      SetType(group, 1);
    } else if (const int i = parts->findText(text, Qt::MatchFixedString); i >= 0 && !text.isEmpty()) {
      parts->setCurrentIndex(i);
      SetType(group, 2);
    } else {
      DecodeOperand(n, text, list);
      SetType(group, 0);
    }
  };
  second(operands[1], RadioGroup2, Edit2, Parts1, Box2, 2);
  second(operands[2], RadioGroup1, Edit1, Parts2, Box3, 3);
  if (operands[2].isEmpty()) {
    // An empty or incomplete formula: Ascendant + Sun - Sun.
    Box1->setCurrentIndex(16);
    SetType(RadioGroup2, 0);
    SetType(RadioGroup1, 0);
    Box2->setCurrentIndex(0);
    Box3->setCurrentIndex(0);
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(1);
  }
  m_decoding = false;
  // Needed here because idClicked reports user clicks and not setChecked. The flag must already be
  // false, or the update that follows would return at once.
  EnableTypes();
  UpdateFormula();
}

void TDlgArabicParts::DecodeOperand(int operand, const QString& text, QComboBox* list) {
  (void)operand;
  QString wanted;
  bool ok = false;
  const QString t = text.trimmed().toUpper();
  if (t.startsWith(u'C')) {
    const int n = t.mid(1).toInt(&ok);
    // Cusps follow the points in the numbering: C1 is name 32 and C12 is name 43.
    if (ok && n >= 1 && n <= 12) wanted = PlanetName(31 + n);
  } else if (t.startsWith(QLatin1String("MP"))) {
    const int n = t.mid(2).toInt(&ok);
    if (ok && n >= 0 && n <= 43) wanted = PositionRulerText(n);
  } else if (t.startsWith(u'M')) {
    const int n = t.mid(1).toInt(&ok);
    if (ok && n >= 1 && n <= 12) wanted = HouseRulerText(n);
  } else if (t.startsWith(u'P')) {
    const int n = t.mid(1).toInt(&ok);
    if (ok && n >= 0 && n <= 43) wanted = PositionText(n);
  } else {
    const int n = t.toInt(&ok);
    if (ok && n >= 0 && n <= 43) wanted = PlanetName(n);
  }
  // An operand that is none of these selects nothing (the formula can still be rebuilt).
  list->setCurrentIndex(wanted.isEmpty() ? -1 : list->findText(wanted, Qt::MatchExactly));
}

QString TDlgArabicParts::OperandText(QButtonGroup* group, QComboBox* box, QLineEdit* edit, QComboBox* parts) const {
  switch (group->checkedId()) {
    case 1: return edit->text();
    case 2: return PartPrefix() + parts->currentText();
    // Type 0, and also a group with no button checked.
    default: return box->currentText();
  }
}

QString TDlgArabicParts::OperandCode(const QString& text) const {
  QString code = text;
  bool found = false;
  // The first match wins, as found ends this loop and skips the later ones. A text that matches
  // nowhere, such as a degree value, is kept as it is.
  for (int p = 0; p <= 31 && !found; ++p) {
    if (text == PositionRulerText(p)) code = QStringLiteral("MP%1").arg(p), found = true;
    else if (text == PositionText(p)) code = QStringLiteral("P%1").arg(p), found = true;
  }
  // The ruler of a cusp's position keeps the cusp's own number (MP32..MP43), never one
  // of the points' (MP1..MP12 are the rulers of the Moon's ... Pluto's positions).
  for (int c = 32; c <= 43 && !found; ++c)
    if (text == PositionRulerText(c)) code = QStringLiteral("MP%1").arg(c), found = true;
  // House numbers are the cusp number less 31, so the ruler of house 3 is met at c = 34 and gives
  // "M3".
  for (int c = 32; c <= 43 && !found; ++c)
    if (text == HouseRulerText(c - 31)) code = QStringLiteral("M%1").arg(c - 31), found = true;
  for (int p = 0; p <= 31 && !found; ++p)
    if (text == PlanetName(p)) code = QString::number(p), found = true;
  for (int c = 32; c <= 43 && !found; ++c)
    if (text == PlanetName(c) || text == HouseName(c - 31)) code = QStringLiteral("C%1").arg(c - 31), found = true;
  // Leaves the bare name of a part, which DecodeFormula looks up in the parts lists.
  code.remove(PartPrefix(), Qt::CaseInsensitive);
  return code;
}

void TDlgArabicParts::UpdateFormula() {
  if (m_decoding) return;
  const QString first = Box1->currentText();
  const QString second = OperandText(RadioGroup2, Box2, Edit2, Parts1);
  const QString third = OperandText(RadioGroup1, Box3, Edit1, Parts2);
  Soluce->setText(QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(first, ComboBox1->currentText(), second, ComboBox2->currentText(), third));
  // The default choice, entry 16 plus entry 0 minus entry 0, is coded "16+0-0", the form that
  // DecodeFormula splits again.
  Formula = OperandCode(first) + ComboBox1->currentText() + OperandCode(second) + ComboBox2->currentText() +
            OperandCode(third);
  Formula.remove(u' ');
  Label6->setText(Formula);
}

// ---- TMemoHelps ----

TMemoHelps::TMemoHelps(QWidget* owner, const QString& path) : QDialog(owner) {
  setObjectName(QStringLiteral("MemoHelps"));
  setWindowTitle(English() ? QStringLiteral("Help") : QStringLiteral("Aide"));
  // The dialog deletes itself when closed, so it must be created with new and its pointer not used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  QFile f(path);
  // A file that cannot be opened leaves the text empty, and the dialog still appears without a
  // message.
  if (f.open(QIODevice::ReadOnly)) Memo1->setPlainText(DecodeSettingsText(f.readAll()));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(Memo1);
  resize(520, 420);
}
