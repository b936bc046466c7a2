#pragma once
// The order tool's folder and its settings file "devedizuvur.ini" (section "Gen"). The
// shop's addresses and the mail server have no built-in values: with none, the tool says so.
#include <QColor>
#include <QString>
#include <array>

struct TOrderToolSettings {
  QString folder;     // the tool folder, ending with "/"
  QString web;        // the shop's base address, without a trailing "/" (key "web")
  QString compute;    // the base under which the shop's commands come (key "compute"; the web base when empty)
  QString save;       // the output folder (key "save"), ending with "/" once chosen
  QString email;      // the reply-mail template (key "email")
  QString titleInt = QStringLiteral("Devedizuvur n'est pas un hasard");  // key "titleInt"
  // Mail: section "Mail"; the password is kept in the desktop keyring, never here.
  QString smtpHost;
  int smtpPort = 587;
  QString smtpUser;
  QString shopAddress;   // sender of every mail and recipient of the notification
  QString senderName;
  QString organisation;
  QString caFile;        // certificate authorities for the server, in place of the system's (key "cafile")
  int mailTimeout = 60;  // seconds one mail may take, connection included (key "timeout", 5..600)
  // Fonts (section "Fonts"): a family missing on the machine is replaced by fontconfig's choice.
  QString titleFont = QStringLiteral("Copperplate Gothic Thirty-Two BC");
  QString textFont = QStringLiteral("Tahoma");
  QString smallFont = QStringLiteral("Kozuka Gothic Pro");
  QString scriptFont = QStringLiteral("Sverige Script Demo");
  QString editorFont = QStringLiteral("Courier New");

  QString IniPath() const { return folder + QStringLiteral("devedizuvur.ini"); }
  // The order page: the web base and "/fr/processcharts.php"; empty without a web base.
  QString OrderPageUrl() const;
  // Where commands are taken from: the compute base, else the web base.
  QString CommandBase() const { return compute.isEmpty() ? web : compute; }
};

// Reads the settings of the tool folder (a missing file gives the defaults).
TOrderToolSettings ReadOrderToolSettings(const QString& folder);
// Writes one key of section "Gen" back.
bool WriteOrderToolSetting(const TOrderToolSettings& s, const QString& key, const QString& value);

// The twelve sign colours of "colors.txt" (line n: sign n as hexadecimal digits in the
// form 0x00BBGGRR). A missing file or line gives grey for that sign; `complete` says whether
// all twelve were read.
struct TSignColours {
  std::array<QColor, 13> colours;  // 1..12
  bool complete = false;
  QColor Of(int sign) const { return colours[sign >= 1 && sign <= 12 ? sign : 0]; }
};
TSignColours ReadSignColours(const QString& path);
// A text file of the tool: UTF-8 (its byte-order mark dropped), or Latin-1 when the bytes
// are not UTF-8; false when it cannot be read. `utf8` tells which.
bool ReadToolText(const QString& path, QString* text, bool* utf8 = nullptr);

// A colour value 0x00BBGGRR as a colour.
QColor ColourOfValue(quint32 value);
