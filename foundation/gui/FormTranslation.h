#pragma once
// Forms are designed in French; when one is created it calls TranslateForm,
// which applies to each named child the caption, hint, font colour and
// visibility that the table `dialogs` gives for the edition's language. The
// form's own row (kind 0, a name no child carries) sets its title.
//
// Qt classes stand for the component kinds of the table: 1 QLabel, 2 QLineEdit,
// 3 a page of a QTabWidget, 4 a QAction or QMenu, 5 and 6 QPlainTextEdit or
// QTextEdit, 9 QPushButton, 10 and 0/7/8 any button, 11 QComboBox, 12 and 13
// QListWidget (or any list view), 14 and 15 QGroupBox, 16 a panel (QFrame,
// QLabel, QGroupBox), 17 QRadioButton, 18 QCheckBox.

#include <QColor>
#include <optional>
#include <QString>

class QLabel;
class QWidget;

struct TRecObject {
  int ClassName = 0;
  QString Name;
  QString Caption;
  QString Hint;
  // Empty when the row keeps the designed colour (system colours included).
  std::optional<QColor> FontColor;
  bool Visible = true;
};

// "dialogs" + the form's mapped name, lower-cased.
QString FormKey(const QString& formName);
// Applies the form's rows; failures are silent (the form stays as designed).
void TranslateForm(QWidget* form);
// Applies one row to the child of that name (or to the form itself, see above).
void ApplyDialogTexts(const TRecObject& row, QWidget* form);
// The caption the table gives the child `name` of the form in the edition's language;
// empty when it has none.
QString FormChildCaption(const QString& formName, const QString& name);

// Loads the dialogs' background picture "images/fond_6b.jpg" of the language
// folder into the label; it stays empty when the file is missing.
void LoadFormBackground(QLabel* image);
// The background colour of dialogs (the app.ini setting BkFormColor).
void SetDialogColor(const QColor& color);
QColor DialogColor();
