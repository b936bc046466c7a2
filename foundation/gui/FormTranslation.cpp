#include "foundation/gui/FormTranslation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"

namespace {

QColor& TheDialogColor() {
  static QColor color(0xD7, 0xDC, 0xE6);
  return color;
}

// Colour value of the table, blue in the high byte: 0x00BBGGRR; negative (system) colours
// and empty cells keep the designed colour.
std::optional<QColor> ColorFromValue(const QVariant& v) {
  bool ok = false;
  const qlonglong value = v.toString().trimmed().toLongLong(&ok);
  if (!ok || value < 0 || value > 0xFFFFFF) return std::nullopt;
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void ApplyFont(QWidget* w) {
  QFont f = w->font();
  if (f.family().compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
    f.setFamily(QStringLiteral("Arial"));
    w->setFont(f);
  }
}

void ApplyFontColor(QWidget* w, const std::optional<QColor>& color) {
  if (!color) return;
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, *color);
  p.setColor(QPalette::Text, *color);
  p.setColor(QPalette::ButtonText, *color);
  w->setPalette(p);
}

enum When { Never, IfGiven, Always };

struct KindRule {
  bool font, color;
  When hint, caption;
};

// The columns each kind takes.
KindRule RuleOf(int kind) {
  switch (kind) {
    case 1: return {true, true, Always, Always};
    case 2: return {true, true, IfGiven, IfGiven};
    case 3: return {true, false, IfGiven, IfGiven};
    case 4: return {false, false, IfGiven, IfGiven};
    case 5: return {true, true, Always, IfGiven};
    case 6: return {true, true, IfGiven, IfGiven};
    case 9: return {true, false, IfGiven, IfGiven};
    case 11: case 12: case 13: return {true, true, IfGiven, Never};
    case 14: return {true, true, IfGiven, IfGiven};
    case 15: case 16: return {true, true, Always, Always};
    case 17: return {true, true, Always, IfGiven};
    case 18: return {true, false, Always, Always};
    default: return {true, true, Always, Always};  // the image and speed buttons
  }
}

bool Wanted(When when, const QString& text) { return when == Always || (when == IfGiven && !text.isEmpty()); }

// Whether the widget is of the class the kind names (else the row is skipped).
bool KindFits(int kind, QObject* o) {
  switch (kind) {
    case 1: return qobject_cast<QLabel*>(o);
    case 2: return qobject_cast<QLineEdit*>(o);
    case 3: {
      auto* w = qobject_cast<QWidget*>(o);
      return w && w->parentWidget() && qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
    }
    case 4: return qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o);
    case 5: case 6: return qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o);
    case 9: return qobject_cast<QPushButton*>(o);
    case 11: return qobject_cast<QComboBox*>(o);
    case 12: case 13: return qobject_cast<QAbstractItemView*>(o);
    case 14: case 15: return qobject_cast<QGroupBox*>(o);
    case 16: return qobject_cast<QWidget*>(o) && !qobject_cast<QAbstractButton*>(o);
    case 17: return qobject_cast<QRadioButton*>(o);
    case 18: return qobject_cast<QCheckBox*>(o);
    default: return qobject_cast<QAbstractButton*>(o);
  }
}

void SetCaption(int kind, QObject* o, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->setText(text);
  if (auto* m = qobject_cast<QMenu*>(o)) return m->setTitle(text);
  if (kind == 3) {
    auto* page = qobject_cast<QWidget*>(o);
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    const int i = tabs->indexOf(page);
    if (i >= 0) tabs->setTabText(i, text);
    return;
  }
  if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(text);
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(text);
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(text);
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e->setText(text);
  if (auto* p = qobject_cast<QPlainTextEdit*>(o)) return p->setPlainText(text);
  if (auto* t = qobject_cast<QTextEdit*>(o)) return t->setPlainText(text);
}

void SetHint(int kind, QObject* o, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->setToolTip(text);
  if (kind == 3) {
    auto* page = qobject_cast<QWidget*>(o);
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    const int i = tabs->indexOf(page);
    if (i >= 0) tabs->setTabToolTip(i, text);
    return;
  }
  if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(text);
}

void SetVisible(int kind, QObject* o, bool visible) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->setVisible(visible);
  if (auto* m = qobject_cast<QMenu*>(o)) return m->menuAction()->setVisible(visible);
  if (kind == 3) {
    auto* page = qobject_cast<QWidget*>(o);
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    const int i = tabs->indexOf(page);
    if (i >= 0) tabs->setTabVisible(i, visible);
    return;
  }
  if (auto* w = qobject_cast<QWidget*>(o)) {
    // A child hidden on purpose is shown again; the others appear with their form.
    if (!visible)
      w->hide();
    else if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden())
      w->show();
  }
}

QObject* FindComponent(QWidget* form, const QString& name) {
  for (QObject* o : form->findChildren<QObject*>())
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}

}  // namespace

QString FormKey(const QString& formName) {
  QString name = formName;
  if (name.toLower().contains(QLatin1String("formcharts"))) name = QStringLiteral("FormCharts");
  if (name.toLower().contains(QLatin1String("dlgdegres"))) name = QStringLiteral("DlgDegres");
  if (name.toLower().contains(QLatin1String("myrel_astro_2"))) name = QStringLiteral("VAZForm");
  return (QStringLiteral("Dialogs") + name).toLower();
}

void ApplyDialogTexts(const TRecObject& row, QWidget* form) {
  QObject* o = FindComponent(form, row.Name);
  if (row.ClassName == 0 && !o) {
    // The form's own row.
    if (!row.Hint.isEmpty()) form->setToolTip(row.Hint);
    if (!row.Caption.isEmpty()) form->setWindowTitle(row.Caption);
    return;
  }
  if (!o) return;
  if (row.ClassName == 0 && o->objectName() != row.Name) return;
  if (row.ClassName == 4 && row.Name.compare(QLatin1String("OpenWindows1"), Qt::CaseInsensitive) == 0) return;
  if (!KindFits(row.ClassName, o)) return;
  const KindRule rule = RuleOf(row.ClassName);
  auto* w = qobject_cast<QWidget*>(o);
  if (w && rule.font) ApplyFont(w);
  if (w && rule.color) ApplyFontColor(w, row.FontColor);
  if (Wanted(rule.hint, row.Hint)) SetHint(row.ClassName, o, row.Hint);
  if (Wanted(rule.caption, row.Caption)) SetCaption(row.ClassName, o, row.Caption);
  SetVisible(row.ClassName, o, row.Visible);
}

void TranslateForm(QWidget* form) {
  if (!form) return;
  SqlDatabase& db = DataModule().Connection();
  if (!db.IsOpen() || !db.HasTable(QStringLiteral("dialogs"))) return;
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT ClassName, Name, Caption, Hint, FontColor, Visible, CaptionE, HintE "
                                "FROM dialogs WHERE lower(trim(Filename)) = ?1 ORDER BY rowid")))
    return;
  q.Bind(1, FormKey(form->objectName()));
  if (!q.Open()) return;
  const bool english = Language() == LangEnglish;
  for (; !q.Eof(); q.Next()) {
    TRecObject row;
    row.ClassName = q.Field(0).toInt();
    row.Name = q.FieldText(1).trimmed();
    row.Caption = (english ? q.FieldText(6) : q.FieldText(2)).trimmed();
    row.Hint = (english ? q.FieldText(7) : q.FieldText(3)).trimmed();
    row.FontColor = ColorFromValue(q.Field(4));
    const QString visible = q.FieldText(5).trimmed().toLower();
    row.Visible = !(visible == QLatin1String("0") || visible == QLatin1String("false"));
    ApplyDialogTexts(row, form);
  }
}

QString FormChildCaption(const QString& formName, const QString& name) {
  SqlDatabase& db = DataModule().Connection();
  if (!db.IsOpen() || !db.HasTable(QStringLiteral("dialogs"))) return QString();
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT Caption, CaptionE FROM dialogs WHERE lower(trim(Filename)) = ?1 "
                                "AND lower(trim(Name)) = ?2 ORDER BY rowid LIMIT 1")))
    return QString();
  q.Bind(1, FormKey(formName));
  q.Bind(2, name.trimmed().toLower());
  if (!q.Open() || q.Eof()) return QString();
  return q.FieldText(Language() == LangEnglish ? 1 : 0).trimmed();
}

void LoadFormBackground(QLabel* image) {
  if (!image) return;
  QPixmap picture;
  if (picture.load(LangResPath(QStringLiteral("images/fond_6b.jpg")))) image->setPixmap(picture);
}

void SetDialogColor(const QColor& color) { TheDialogColor() = color; }
QColor DialogColor() { return TheDialogColor(); }
