#pragma once
// The editor of the reply-mail template: open, edit and save the text the customers get
// with their interpretation; and the SMTP password, kept in the desktop keyring.
#include "ordertool/OrderSettings.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TFormMailDevedizuvur : public QDialog {
  Q_OBJECT
public:
  TFormMailDevedizuvur(const TOrderToolSettings& settings, const QString& templatePath, QWidget* parent = nullptr);

  QString CurrentPath() const { return m_path; }
  QPlainTextEdit* Memo() const { return m_memo; }

  // Ouvrir and Sauver; `chosen` in place of the file dialog's answer (empty: ask).
  void Button1Click(const QString& chosen = QString());
  void Button3Click(const QString& chosen = QString());
  // Asks the SMTP password and keeps it in the keyring; `given` in place of the question.
  void PasswordClick(const QString& given = QString());

private:
  bool LoadFile(const QString& path);

  const TOrderToolSettings& m_settings;
  QString m_path;
  QPlainTextEdit* m_memo = nullptr;
};
