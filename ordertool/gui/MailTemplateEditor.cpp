/*
 * Edits the reply template in a modal text window and stores the SMTP password. m_path follows the
 * last file opened or saved with success, and the caller fetches it with CurrentPath() after the
 * dialog closes to remember the template. The password takes a separate path, from the question
 * straight to the keyring, and touches neither the text nor the settings.
 */
#include "ordertool/gui/MailTemplateEditor.h"
#include "foundation/gui/FileDialogs.h"

#include "ordertool/OrderMails.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "platform/SaveFile.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

// The settings are held by reference, so the caller's object must outlive the dialog.
TFormMailDevedizuvur::TFormMailDevedizuvur(const TOrderToolSettings& settings, const QString& templatePath,
                                           QWidget* parent)
    : QDialog(parent), m_settings(settings), m_path(templatePath) {
  setObjectName(QStringLiteral("FormMailDevedizuvur"));
  setWindowTitle(GetResText(QStringLiteral("ordt_editor")));
  resize(554, 460);
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QHBoxLayout;
  auto button = [this, panel](const char* name, const char* key) {
    auto* b = new QPushButton(GetResText(QLatin1String(key)), this);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default at first, and Enter could then press one of them.
    b->setAutoDefault(false);
    panel->addWidget(b);
    return b;
  };
  QPushButton* open = button("Button1", "ordt_btnopen");
  QPushButton* save = button("Button3", "ordt_btnsave");
  QPushButton* password = button("ButtonPassword", "ordt_btnpassword");
  panel->addStretch(1);
  QPushButton* close = button("Button2", "ordt_btnclose");
  layout->addLayout(panel);
  m_memo = new QPlainTextEdit(this);
  m_memo->setObjectName(QStringLiteral("Memo1"));
  QFont font(settings.editorFont);
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(12);
  m_memo->setFont(font);
  layout->addWidget(m_memo, 1);
  // The lambda drops the signal's checked flag and calls with an empty path, which makes the
  // handler ask for a file.
  connect(open, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(save, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(password, &QPushButton::clicked, this, [this] { PasswordClick(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // An empty path counts as missing as well, so a tool without a chosen template starts from the
  // folder's standard one. CurrentPath() then reports that file even if nothing is opened or
  // saved.
  if (!QFileInfo::exists(m_path)) m_path = settings.folder + QStringLiteral("Reponse_mail_drovenique.txt");
  LoadFile(m_path);
}

bool TFormMailDevedizuvur::LoadFile(const QString& path) {
  QString text;
  const bool read = ReadToolText(path, &text);
  m_memo->setPlainText(text);
  return read;
}

void TFormMailDevedizuvur::Button1Click(const QString& chosen) {
  setWindowTitle(GetResText(QStringLiteral("ordt_editoropen")));
  const QString path = !chosen.isEmpty() ? chosen
                                         : AskOpenFileName(this, windowTitle(), m_path,
                                                                        QStringLiteral("Textes (*.txt)"));
  if (path.isEmpty()) return;
  // The path moves only after a successful read.
  if (LoadFile(path)) m_path = path;
}

void TFormMailDevedizuvur::Button3Click(const QString& chosen) {
  setWindowTitle(GetResText(QStringLiteral("ordt_editorsave")));
  QString path = !chosen.isEmpty() ? chosen
                                   : AskSaveFileName(this, windowTitle(), m_path,
                                                                  QStringLiteral("Texte (*.txt)"));
  if (path.isEmpty()) return;
  // "reply" becomes "reply.txt", while "reply.html" keeps its ending.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
  TSaveFile f(path);
  // Saving is always in UTF-8, so a template that was read as Latin-1 changes its encoding here;
  // ReadToolText recognises either.
  const QByteArray bytes = m_memo->toPlainText().toUtf8();
  // The three steps run in order and stop at the first failure; a short write therefore never
  // reaches commit(), and m_path keeps its old value.
  if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
    m_path = path;
  else
    ShowErrorBox(FormatResText(QStringLiteral("ordt_notsaved"), path));
}

void TFormMailDevedizuvur::PasswordClick(const QString& given) {
  // Both parts are needed, because the account name below is built from them.
  if (m_settings.smtpHost.isEmpty() || m_settings.smtpUser.isEmpty()) {
    ShowWarningBox(GetResText(QStringLiteral("ordt_nopasswordaccount")));
    return;
  }
  // User "anna" on host "mail" gives "anna@mail"; after a change of user or host the password has
  // to be entered again, under the new name.
  const QString account = m_settings.smtpUser + u'@' + m_settings.smtpHost;
  QString password = given;
  if (password.isEmpty()) {
    bool ok = false;
    password = QInputDialog::getText(this, windowTitle(), FormatResText(QStringLiteral("ordt_askpassword"), account),
                                     QLineEdit::Password, QString(), &ok);
    // Cancelling and confirming an empty field both leave without a call to StoreSecret.
    if (!ok || password.isEmpty()) return;
  }
  const TSecretResult r = StoreSecret(QStringLiteral("Myrel Astro SMTP ") + account, MailSecretService(), account,
                                      password);
  if (r.ok)
    ShowInfoBox(GetResText(QStringLiteral("ordt_passwordkept")));
  else
    ShowErrorBox(FormatResText(QStringLiteral("ordt_passwordnotkept"), r.error));
}
