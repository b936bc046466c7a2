#pragma once
// The update check: once, ten seconds after start-up when automatic checks are on,
// or when the user asks from the help menu. One request reads the published
// versions (first line: the program's, second line: the zone database's) from
// an https address the user set; a newer version is announced with a link to the
// download page, which the user's own browser opens. Nothing is downloaded or
// installed by the program. With no address nothing is asked of the network.
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

// [Updates] of global.ini in the language folder; every address empty by default.
struct TUpdateSettings {
  QString VersionsUrl;  // the published versions file
  QString DownloadUrl;  // the page the user is sent to for a newer version
  QString ArticlesUrl;  // the maker's articles page, linked in the announcement
};
TUpdateSettings ReadUpdateSettings();

// `text` as an address the check may ask or open: https with a host; none otherwise.
std::optional<QUrl> HttpsAddress(const QString& text);

// The program's own version, from the second of its version lines ("2.0.0.0").
QString LocalProgramVersion();

class TUpdateCheck : public QObject {
  Q_OBJECT
public:
  enum TOutcome {
    NoAddress,        // nothing set: no request
    RefusedAddress,   // not https: no request
    Offline,          // the automatic check found no connection: no request
    NetworkError,     // asked, no answer
    Unreadable,       // answered, but not a versions file
    UpToDate,
    Announced         // a newer program or database was offered
  };
  Q_ENUM(TOutcome)

  explicit TUpdateCheck(QObject* parent = nullptr);

  // The whole check with `settings`. `asked`: the user asked from the menu, so every
  // outcome is said; the automatic check speaks only to announce something.
  void Run(const TUpdateSettings& settings, bool asked);
  // The versions announced by a page ("lastversion", "vdatabase") or by the last answer.
  QString PublishedProgram;
  QString PublishedDatabase;
  QString LocalProgram;
  QString LocalDatabase;
  // Asks `url` as it is given and announces what it answers; Run checks the address
  // from the settings first (https only).
  void AskAddress(const QUrl& url, const TUpdateSettings& settings, bool asked);
  // Whether the automatic check may ask the network (the system's connection state).
  bool (*Online)() = nullptr;

signals:
  void finished(TUpdateCheck::TOutcome outcome);

private:
  TOutcome Announce(const QString& answer, const QString& source, const TUpdateSettings& settings, bool asked);
  void OpenDownloadPage(const TUpdateSettings& settings);
  bool m_running = false;
};
