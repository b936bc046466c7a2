#pragma once
// The integer entry field with up/down buttons of the date frame and of many
// option dialogs. After every step it raises OnTest, so that its owner can check
// or normalise the new value (the date frame normalises its date there).

#include <QLineEdit>
#include <QToolButton>
#include <functional>

// An arrow button that repeats while held: once, then after 400 ms every 100 ms.
class TTimerSpeedButton : public QToolButton {
  Q_OBJECT
public:
  explicit TTimerSpeedButton(QWidget* parent = nullptr);
  void SetRepeatAllowed(bool allowed);
  bool RepeatAllowed() const { return autoRepeat(); }
  void SetFocusMark(bool on);
  bool FocusMark() const { return m_focusMark; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool m_focusMark = false;
};

// The pair of arrow buttons; the up one holds the focus mark at first.
class TSpinsButton : public QWidget {
  Q_OBJECT
public:
  explicit TSpinsButton(QWidget* parent = nullptr);

  QWidget* FocusControl() const { return m_focusControl; }
  void SetFocusControl(QWidget* control);
  TTimerSpeedButton* UpButton() const { return m_up; }
  TTimerSpeedButton* DownButton() const { return m_down; }
  TTimerSpeedButton* MarkedButton() const { return m_marked; }

  std::function<void(QObject* sender)> OnUpClick;
  std::function<void(QObject* sender)> OnDownClick;

  QSize sizeHint() const override { return QSize(20, 25); }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Mark(TTimerSpeedButton* button);
  void LayoutButtons();

  TTimerSpeedButton* m_up;
  TTimerSpeedButton* m_down;
  TTimerSpeedButton* m_marked;
  QWidget* m_focusControl = nullptr;
};

class TSpinsEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TSpinsEdit(QWidget* parent = nullptr);

  // The text as a number: the last value read when empty, 0 when it is no
  // number, MinValue when it does not fit in 32 bits.
  int Value();
  // Clamped to MinValue..MaxValue, unless the two are equal.
  void SetValue(int value);

  int MinValue = 0;
  int MaxValue = 0;
  int Increment = 1;
  bool AutoSelect = true;
  bool EditorEnabled() const { return m_editorEnabled; }
  void SetEditorEnabled(bool enabled);

  TSpinsButton* Button() const { return m_button; }

  // Raised after every step, with the spin button (or this edit, for the arrow
  // keys) as sender, also when a read-only field refused the step.
  std::function<void(QObject* sender)> OnTest;
  // Published for the dialogs that assign them; a step does not raise them.
  std::function<void(QObject* sender)> OnUpClick;
  std::function<void(QObject* sender)> OnDownClick;

  virtual bool IsValidChar(QChar c) const;
  virtual void UpClick(QObject* sender);
  virtual void DownClick(QObject* sender);

signals:
  // A refused step or character (the field beeps).
  void refused();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void Refuse();
  void Step(QObject* sender, int delta);

  TSpinsButton* m_button;
  bool m_editorEnabled = true;
  int m_lastValue = 0;
};
