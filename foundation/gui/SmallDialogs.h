#pragma once
// Small forms shared by several windows: a one-line input dialog, a line-edit
// dialog, two wait forms (a gauge and a clock picture) and a tab page that
// paints its own background colour.

#include <QDialog>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TDlgInputQuery : public QDialog {
  Q_OBJECT
public:
  explicit TDlgInputQuery(QWidget* owner = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* PDJButton3;  // OK
  QPushButton* PDJButton4;  // Cancel
};

// Asks for one line of text. On OK the edited text is returned in `text` and the
// result is true; otherwise `text` is left as it was.
bool InputQueryDlg(const QString& caption, const QString& prompt, QString& text);

// The caller sets the caption, the label and the edit, shows it and reads Edit1.
class TDlgEdit : public QDialog {
  Q_OBJECT
public:
  explicit TDlgEdit(QWidget* owner = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QPushButton* Button2;
};

// The caller sets the bar's range and position while it works.
class TGaugeForm : public QDialog {
  Q_OBJECT
public:
  explicit TGaugeForm(QWidget* owner = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
};

// A clock picture that keeps repainting while the program works.
class TGifClock : public QDialog {
  Q_OBJECT
public:
  explicit TGifClock(QWidget* owner = nullptr);
  QLabel* Image1;
  QTimer Timer1;
};

// A tab page with a background colour of its own.
class TTabSheetColor : public QWidget {
  Q_OBJECT
public:
  explicit TTabSheetColor(QWidget* parent = nullptr);
  QColor Color() const { return m_color; }
  // Repaints only when the colour changes.
  void SetColor(const QColor& color);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor m_color;
};
