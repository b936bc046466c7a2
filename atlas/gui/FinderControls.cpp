#include "atlas/gui/FinderControls.h"

#include "foundation/MessageBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

const char kFinderProperty[] = "dbFinder";

// Event handlers must not let an exception into the event loop: the user reads it instead.
template <class F>
void ReportingFinderErrors(F&& f) {
  try {
    f();
  } catch (const EDBFinderError& e) {
    SysErrorBox(e.Message());
  }
}

// A typed character a search reacts to: Backspace or any printable character.
bool IsSearchKey(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace) return true;
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
}

// The controls of the parent with a group, in the parent's order; with `youngerLeftOut`, those
// after `self` in the tab chain are left out.
std::vector<TDBFinderInfo> GroupMembers(QWidget* self, unsigned group, bool youngerLeftOut) {
  std::vector<TDBFinderInfo> members;
  QWidget* parent = self->parentWidget();
  if (!parent) return members;
  const int mine = TabOrderOf(self);
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    const TDBFinderInfo info = FinderInfoOf(w);
    if (!info.IsFinder || info.GroupIndex != group) continue;
    if (youngerLeftOut && info.TabOrder > mine) continue;
    members.push_back(info);
  }
  return members;
}

void ClearYoungerOf(QWidget* self, unsigned group, const char* who) {
  QWidget* parent = self->parentWidget();
  Q_ASSERT_X(parent, who, "Control needs parent");
  if (!parent) return;
  const int mine = TabOrderOf(self);
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w == self) continue;
    const TDBFinderInfo info = FinderInfoOf(w);
    if (!info.IsFinder || info.GroupIndex != group || info.TabOrder <= mine) continue;
    if (auto* edit = qobject_cast<TDBFinderEdit*>(w)) edit->clear();
    else if (auto* combo = qobject_cast<TDBFinderCombo*>(w)) combo->setCurrentIndex(-1);
  }
}

// The fields and values of a group search; empty when no member takes part.
std::pair<QStringList, QStringList> GroupLocateKeys(const std::vector<TDBFinderInfo>& members, bool skipEmpty) {
  QStringList fields, values;
  for (const TDBFinderInfo& m : members) {
    if (skipEmpty && m.Text.isEmpty()) continue;
    fields << m.DataField;
    values << m.Text;
  }
  return {fields, values};
}

void FocusNextLater(QWidget* w) {
  QMetaObject::invokeMethod(
      w,
      [w] {
        if (QWidget* next = w->nextInFocusChain()) {
          while (next != w && !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
          next->setFocus(Qt::TabFocusReason);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace

int TabOrderOf(const QWidget* control) {
  const QWidget* parent = control ? control->parentWidget() : nullptr;
  if (!parent) return -1;
  int order = 0;
  for (QWidget* w = parent->nextInFocusChain(); w && w != parent; w = w->nextInFocusChain()) {
    if (w->parentWidget() != parent) continue;
    if (w == control) return order;
    ++order;
  }
  return -1;
}

TDBFinderInfo FinderInfoOf(QWidget* control) {
  TDBFinderInfo info;
  info.TabOrder = TabOrderOf(control);
  if (auto* edit = qobject_cast<TDBFinderEdit*>(control)) {
    info = {edit->DataField(), edit->GroupIndex, true, info.TabOrder, edit->text()};
  } else if (auto* combo = qobject_cast<TDBFinderCombo*>(control)) {
    info = {combo->DataField(), combo->GroupIndex(), true, info.TabOrder, combo->currentText()};
  } else if (control->property(kFinderProperty).toBool()) {
    throw EDBFinderError(QStringLiteral("Unknown DBFinder type"));
  }
  return info;
}

// ---------------------------------------------------------------- the edit

TDBFinderEdit::TDBFinderEdit(QWidget* parent) : QLineEdit(parent) {
  Q_ASSERT_X(parent, "TDBFinderEdit", "TDBFinderEdit.Create can't accept a nil parameter in its constructor");
  setProperty(kFinderProperty, true);
}

TDBFinderEdit::~TDBFinderEdit() = default;

void TDBFinderEdit::SetDataSource(TFinderDataSet* source) {
  disconnect(link_);
  source_ = source;
  if (source) link_ = connect(source, &TFinderDataSet::dataChanged, this, &TDBFinderEdit::DataChange);
  DataChange();
}

void TDBFinderEdit::SetDataField(const QString& field) {
  dataField_ = field;
  DataChange();
}

void TDBFinderEdit::ClearYoungerSibs() { ClearYoungerOf(this, GroupIndex, "TDBFinderEdit.ClearYoungerSibs"); }

void TDBFinderEdit::DoLocate() {
  Q_ASSERT_X(source_ && source_->Active(), "TDBFinderEdit.DoLocate", "table must be active");
  if (!source_ || !source_->Active()) return;
  QStringList fields, values;
  if (GroupIndex == 0) {
    if (text().isEmpty()) {
      found_ = false;
      return;
    }
    if (dataField_.isEmpty()) throw EDBFinderError(QStringLiteral("No datafield selected"));
    fields << dataField_;
    values << text();
  } else {
    std::tie(fields, values) = GroupLocateKeys(GroupMembers(this, GroupIndex, AutoClear), true);
    if (fields.isEmpty()) {
      found_ = false;
      return;
    }
  }
  source_->ApplyFilterMode(FilterMode);
  locating_ = true;
  found_ = source_->Locate(fields, values, LocateOptions);
  if (!found_) {
    locating_ = false;
    emit notFound();
  } else {
    emit found();
  }
}

void TDBFinderEdit::DataChange() {
  if (locating_) {
    // The control's own search moved the data set: its text stays as typed.
    locating_ = false;
    return;
  }
  if (source_ && source_->Active() && source_->HasField(dataField_) &&
      source_->DataState() != TFinderDataSet::State::Insert) {
    setEnabled(source_->DataState() != TFinderDataSet::State::Edit);
    setText(source_->FieldText(dataField_));
    if (isVisible()) emit foundElsewhere();
  } else {
    clear();
    setEnabled(false);
  }
}

void TDBFinderEdit::keyPressEvent(QKeyEvent* event) {
  if (!source_ || dataField_.isEmpty() || !source_->HasField(dataField_)) {
    event->accept();
    SysErrorBox(QStringLiteral("No datafield selected"));
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    if (EnterAsTab) FocusNextLater(this);
    else selectAll();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    clear();
    if (GroupIndex && AutoClear) ReportingFinderErrors([this] { ClearYoungerSibs(); });
    found_ = false;
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.at(0).unicode() >= 32 && !source_->AcceptsChar(dataField_, typed.at(0))) {
    event->accept();
    QApplication::beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TDBFinderEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  if (!IncrementalSearch || !IsSearchKey(event)) return;
  ReportingFinderErrors([this] {
    if (AutoClear && GroupIndex) ClearYoungerSibs();
    DoLocate();
  });
}

void TDBFinderEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return;  // its own context menu
  ReportingFinderErrors([this] {
    if (!IncrementalSearch) {
      if (GroupIndex && AutoClear) ClearYoungerSibs();
      DoLocate();
    } else if (found_ && !text().isEmpty() && source_) {
      // A typed beginning is completed by the record found.
      setText(source_->FieldText(dataField_));
    }
  });
  if (MustFind && !found_) {
    QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
  } else {
    setModified(false);
  }
}

void TDBFinderEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  selectAll();
}

void TDBFinderEdit::enterEvent(QEnterEvent* event) {
  QLineEdit::enterEvent(event);
  DoMouseEnter();
}

void TDBFinderEdit::leaveEvent(QEvent* event) {
  QLineEdit::leaveEvent(event);
  DoMouseExit();
}

// ---------------------------------------------------------------- the drop-down list

TDBFinderCombo::TDBFinderCombo(QWidget* parent) : QComboBox(parent) {
  Q_ASSERT_X(parent, "TDBFinderCombo", "TDBFinderCombo.Create can't accept a nil parameter in its constructor");
  setProperty(kFinderProperty, true);
  setEditable(false);
  // Only the user's choice searches: a selection set from the data set does not.
  connect(this, &QComboBox::activated, this, [this] { ReportingFinderErrors([this] { Chosen(); }); });
}

TDBFinderCombo::~TDBFinderCombo() = default;

void TDBFinderCombo::SetDataSource(TFinderDataSet* source) {
  disconnect(link_);
  source_ = source;
  if (source) link_ = connect(source, &TFinderDataSet::dataChanged, this, &TDBFinderCombo::DataChange);
  if (source && populatedOnce_) ReportingFinderErrors([this] { Populate(); });
  else DataChange();
}

void TDBFinderCombo::SetDataField(const QString& field) {
  dataField_ = field;
  DataChange();
}

void TDBFinderCombo::SetDisplayField(const QString& field) {
  displayField_ = field;
  if (!field.isEmpty()) groupIndex_ = 0;
}

void TDBFinderCombo::SetGroupIndex(unsigned group) {
  if (group > 0 && !displayField_.isEmpty()) {
    const int answer = SysQuestionBox(
        QStringLiteral("Cannot set GroupIndex > 0 while the \nDisplayField property is not empty.\n\n"
                       "Delete DisplayField value?"));
    if (answer == mrYes) {
      displayField_.clear();
      groupIndex_ = group;
    } else {
      groupIndex_ = 0;
    }
    return;
  }
  groupIndex_ = group;
}

void TDBFinderCombo::ClearYoungerSibs() { ClearYoungerOf(this, groupIndex_, "TDBFinderCombo.ClearYoungerSibs"); }

void TDBFinderCombo::Populate() {
  Q_ASSERT_X(source_, "TDBFinderCombo.Populate", "Datasource is nil");
  if (!source_ || dataField_.isEmpty()) return;
  const bool wasActive = source_->Active();
  source_->Open();
  if (!source_->Active()) throw EDBFinderError(QStringLiteral("Could not open dataset %1").arg(source_->Name()));
  source_->DisableControls();
  source_->ApplyFilterMode(FilterMode);
  qDebug("TDBFinderCombo.Populate - iterating through table");
  QStringList items;
  values_.clear();
  const int n = source_->RecordCount();
  for (int record = 0; record < n; ++record) {
    if (!source_->Passes(record)) continue;
    if (displayField_.isEmpty()) {
      items << source_->FieldTextAt(record, dataField_);
    } else {
      values_ << source_->FieldTextAt(record, dataField_);
      items << source_->FieldTextAt(record, displayField_);
    }
  }
  if (displayField_.isEmpty()) {
    // A sorted list that ignores duplicates, as a user reads it.
    std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
      return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                items.end());
  }
  source_->EnableControls();
  if (!wasActive) source_->Close();
  clear();
  addItems(items);
  populatedOnce_ = true;
  DataChange();
  emit populated();
}

void TDBFinderCombo::Chosen() {
  if (AutoClear && groupIndex_) ClearYoungerSibs();
  DoLocate();
  update();
}

void TDBFinderCombo::DoLocate() {
  Q_ASSERT_X(source_ && source_->Active(), "TDBFinderCombo.DoLocate", "table must be active");
  if (!source_ || !source_->Active()) return;
  QStringList fields, values;
  if (groupIndex_ == 0 || !displayField_.isEmpty()) {
    if (currentIndex() < 0) {
      found_ = false;
      return;
    }
    if (dataField_.isEmpty()) throw EDBFinderError(QStringLiteral("No datafield selected"));
    fields << dataField_;
    values << (displayField_.isEmpty() ? currentText() : values_.value(currentIndex()));
  } else {
    std::tie(fields, values) = GroupLocateKeys(GroupMembers(this, groupIndex_, AutoClear), false);
    if (fields.isEmpty()) {
      found_ = false;
      return;
    }
  }
  source_->ApplyFilterMode(FilterMode);
  found_ = source_->Locate(fields, values, LocateOptions);
  if (!found_) {
    QApplication::beep();
    DataChange();  // shows the current record again
    emit notFound();
  } else {
    emit found();
  }
}

void TDBFinderCombo::SetSelection(int index) {
  setCurrentIndex(index);
  if (isVisible()) emit foundElsewhere();
}

void TDBFinderCombo::DataChange() {
  const bool noField = !source_ || !source_->Active() || dataField_.isEmpty() || !source_->HasField(dataField_);
  if (noField || source_->DataState() != TFinderDataSet::State::Browse) {
    if (noField) setCurrentIndex(-1);
    setEnabled(false);
    return;
  }
  const QString text = source_->FieldText(dataField_);
  if (!displayField_.isEmpty()) {
    if (values_.value(currentIndex(), QString()) != text || currentIndex() < 0) SetSelection(int(values_.indexOf(text)));
  } else if (currentText() != text) {
    SetSelection(findText(text));
  }
  setEnabled(source_->DataState() != TFinderDataSet::State::Edit);
}

void TDBFinderCombo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    if (EnterAsTab) FocusNextLater(this);
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TDBFinderCombo::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  if (!populatedOnce_ && source_) ReportingFinderErrors([this] { Populate(); });
}

void TDBFinderCombo::paintEvent(QPaintEvent* event) {
  if (Ctl3D) {
    QComboBox::paintEvent(event);
    return;
  }
  // The flat look: a one-pixel frame, the control's colour inside, a flat arrow button as wide
  // as a vertical scroll bar, the text at 2 pixels from the left and 3 from the top.
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Base));
  if (SingleBorder) {
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QRect button(r.right() - buttonWidth, r.top() + 1, buttonWidth, r.height() - 2);
  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = button.adjusted(3, 3, -3, -3);
  if (!isEnabled()) arrow.state &= ~QStyle::State_Enabled;
  if (view() && view()->isVisible()) arrow.state |= QStyle::State_Sunken;
  p.fillRect(button, palette().color(QPalette::Button));
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
  p.setPen(palette().color(isEnabled() ? QPalette::Text : QPalette::PlaceholderText));
  p.setFont(font());
  const QRect textRect(2, 3, button.left() - 2 - 2, r.height() - 3);
  p.setClipRect(textRect);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, currentText());
}

void TDBFinderCombo::enterEvent(QEnterEvent* event) {
  QComboBox::enterEvent(event);
  DoMouseEnter();
}

void TDBFinderCombo::leaveEvent(QEvent* event) {
  QComboBox::leaveEvent(event);
  DoMouseExit();
}
