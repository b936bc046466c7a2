/*
 * Turns arrow clicks and Up/Down keys into changes of a whole number kept as the text of a line
 * edit. A press on an arrow button first passes the pair's event filter, which settles the focus;
 * the click then runs a callback that the edit has bound to its own UpClick or DownClick. Both end
 * in Step, which reads the text through Value, writes it through SetValue and raises OnTest. The
 * text is the stored number; m_lastValue stands in while the field is empty.
 */
#include "foundation/gui/Spins.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <limits>

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  SetRepeatAllowed(true);
}

void TTimerSpeedButton::SetRepeatAllowed(bool allowed) { setAutoRepeat(allowed); }

void TTimerSpeedButton::SetFocusMark(bool on) {
  if (on == m_focusMark) return;
  m_focusMark = on;
  update();
}

void TTimerSpeedButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!m_focusMark || !parentWidget() || !parentWidget()->hasFocus()) return;
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect().adjusted(3, 3, -3, -3);
  if (isDown()) option.rect.translate(1, 1);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

TSpinsButton::TSpinsButton(QWidget* parent)
    : QWidget(parent), m_up(new TTimerSpeedButton(this)), m_down(new TTimerSpeedButton(this)), m_marked(m_up) {
  m_up->setArrowType(Qt::UpArrow);
  m_down->setArrowType(Qt::DownArrow);
  m_up->setObjectName("Spin_Up");
  m_down->setObjectName("Spin_Down");
  m_up->SetFocusMark(true);
  setFocusPolicy(Qt::NoFocus);  // not a tab stop by default
  connect(m_up, &QToolButton::clicked, this, [this] {
    if (OnUpClick) OnUpClick(this);
  });
  connect(m_down, &QToolButton::clicked, this, [this] {
    if (OnDownClick) OnDownClick(this);
  });
  // Presses land on the child buttons, not on this widget, so a filter is needed to see them.
  m_up->installEventFilter(this);
  m_down->installEventFilter(this);
  resize(20, 25);
}

void TSpinsButton::SetFocusControl(QWidget* control) {
  m_focusControl = control;
  if (control) connect(control, &QObject::destroyed, this, [this] { m_focusControl = nullptr; });
}

// m_marked starts at m_up and changes only here, to one of the two buttons, so it is used without
// a null test.
void TSpinsButton::Mark(TTimerSpeedButton* button) {
  if (button == m_marked) return;
  m_marked->SetFocusMark(false);
  m_marked = button;
  m_marked->SetFocusMark(true);
}

// A left press gives the focus to the linked control if that is a tab stop, enabled, visible and
// not yet focused, otherwise to the pair if it is a tab stop. The base filter returns false, so
// the button still gets the press.
bool TSpinsButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (focusPolicy() != Qt::NoFocus) Mark(static_cast<TTimerSpeedButton*>(watched));
    if (m_focusControl && m_focusControl->focusPolicy() & Qt::TabFocus && m_focusControl->isEnabled() &&
        m_focusControl->isVisible() && !m_focusControl->hasFocus())
      m_focusControl->setFocus(Qt::MouseFocusReason);
    else if (focusPolicy() & Qt::TabFocus)
      setFocus(Qt::MouseFocusReason);
  }
  return QWidget::eventFilter(watched, event);
}

void TSpinsButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      m_marked->click();
      break;
    case Qt::Key_Up:
      Mark(m_up);
      m_up->click();
      break;
    case Qt::Key_Down:
      Mark(m_down);
      m_down->click();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TSpinsButton::resizeEvent(QResizeEvent*) { LayoutButtons(); }

void TSpinsButton::LayoutButtons() {
  if (height() < 15) {
    resize(width(), 15);
    return;
  }
  // The two halves overlap by one pixel, as the two arrows share their border.
  const int half = height() / 2;
  // At height 25 half is 12: the upper button covers rows 0 to 12, the lower one rows 12 to 24.
  m_up->setGeometry(0, 0, width(), half + 1);
  m_down->setGeometry(0, half, width(), height() - half);
}

void TSpinsButton::focusInEvent(QFocusEvent* event) {
  m_marked->update();
  QWidget::focusInEvent(event);
}

void TSpinsButton::focusOutEvent(QFocusEvent* event) {
  m_marked->update();
  QWidget::focusOutEvent(event);
}

TSpinsEdit::TSpinsEdit(QWidget* parent) : QLineEdit(parent), m_button(new TSpinsButton(this)) {
  m_button->SetFocusControl(this);
  m_button->OnUpClick = [this](QObject* sender) { UpClick(sender); };
  m_button->OnDownClick = [this](QObject* sender) { DownClick(sender); };
  m_button->setCursor(Qt::ArrowCursor);
  setText("0");
}

void TSpinsEdit::SetEditorEnabled(bool enabled) {
  m_editorEnabled = enabled;
  setAcceptDrops(enabled);
}

// The text 3000000000 parses but exceeds int and gives MinValue; "abc" gives 0. The result is not
// held to the limits here, and is remembered for when the field is next found empty.
int TSpinsEdit::Value() {
  const QString t = text().trimmed();
  if (t.isEmpty()) return m_lastValue;
  bool ok = false;
  const qlonglong wide = t.toLongLong(&ok);
  int value;
  if (!ok)
    value = 0;
  else if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    value = MinValue;
  else
    value = int(wide);
  m_lastValue = value;
  return value;
}

void TSpinsEdit::SetValue(int value) {
  // std::clamp needs the lower bound first, so limits given in reverse are put in order.
  if (MinValue != MaxValue) value = std::clamp(value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
  setText(QString::number(value));
}

void TSpinsEdit::Refuse() {
  emit refused();
  QApplication::beep();
}

void TSpinsEdit::Step(QObject* sender, int delta) {
  // The sum is made in 64 bits, so 2147483647 plus 1 is held at 2147483647 instead of overflowing.
  if (isReadOnly())
    Refuse();
  else
    SetValue(int(std::clamp<qlonglong>(qlonglong(Value()) + delta, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max())));
  // The text is already updated here, so the owner can read Value and correct it with SetValue,
  // which does not raise OnTest again.
  if (OnTest) OnTest(sender);
}

void TSpinsEdit::UpClick(QObject* sender) { Step(sender, Increment); }

void TSpinsEdit::DownClick(QObject* sender) { Step(sender, -Increment); }

bool TSpinsEdit::IsValidChar(QChar c) const {
  const ushort code = c.unicode();
  // Without editing, control characters such as Enter still pass, but not backspace (8), which
  // would change the text.
  if (!m_editorEnabled) return code < 32 && code != 8;
  if (code < 32 || code == 127) return true;  // control characters, Enter among them
  return c == '+' || c == '-' || c.isDigit() || c == QLocale().decimalPoint().at(0);
}

void TSpinsEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    UpClick(this);
    return;
  }
  if (event->key() == Qt::Key_Down) {
    DownClick(this);
    return;
  }
  // Settled before the character test, and dropped without a beep when the field cannot be edited.
  // Pasted text is not filtered; Value reads it as 0 if it is no number.
  if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
    if (m_editorEnabled && !isReadOnly()) QLineEdit::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      !IsValidChar(typed.at(0))) {
    Refuse();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinsEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  if (!m_editorEnabled || isReadOnly()) {
    for (QAction* action : menu->actions()) {
      const QString name = action->objectName();
      if (name == "edit-cut" || name == "edit-paste" || name == "edit-delete") action->setEnabled(false);
    }
  }
  menu->exec(event->globalPos());
}

void TSpinsEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int w = m_button->sizeHint().width();
  // At width 100 the 20-pixel pair starts at x 79, which leaves one pixel free at the right edge.
  m_button->setGeometry(width() - w - 1, 1, w, height() - 2);
  // The text stops before the buttons.
  setTextMargins(0, 0, w + 2, 0);
}

void TSpinsEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (AutoSelect && event->reason() != Qt::MouseFocusReason) selectAll();
}

void TSpinsEdit::focusOutEvent(QFocusEvent* event) {
  // Typed numbers are held to the limits on leaving: with 1 to 12, 15 becomes 12. This precedes
  // the base handler because that one can emit editingFinished, whose receivers then find the
  // corrected text.
  const int value = Value();
  int clamped = value;
  if (MinValue != MaxValue) clamped = std::clamp(value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
  if (clamped != value) setText(QString::number(clamped));
  QLineEdit::focusOutEvent(event);
}
