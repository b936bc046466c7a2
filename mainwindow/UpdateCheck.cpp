#include "mainwindow/UpdateCheck.h"

#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "mainwindow/VersionCheck.h"
#include "texts/gui/AboutBox.h"
#include "platform/WebText.h"

#include <QDesktopServices>
#include <QStringList>

namespace {

// The published file holds two short lines: anything longer is not it.
constexpr qint64 kMaxVersionsBytes = 4096;
constexpr int kVersionsTimeoutMs = 15000;

}  // namespace

TUpdateSettings ReadUpdateSettings() {
  const TIniFile ini(LangResPath2(QStringLiteral("global.ini")));
  const QString section = QStringLiteral("Updates");
  return {ini.ReadString(section, QStringLiteral("VersionsUrl"), QString()).trimmed(),
          ini.ReadString(section, QStringLiteral("DownloadUrl"), QString()).trimmed(),
          ini.ReadString(section, QStringLiteral("ArticlesUrl"), QString()).trimmed()};
}

std::optional<QUrl> HttpsAddress(const QString& text) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
      url.host().isEmpty())
    return std::nullopt;
  return url;
}

QString LocalProgramVersion() {
  // The version line of the program's version block, read as the about box reads it.
  QStringList lines;
  ReadVersionInfo(lines);
  return lines.size() > 1 ? lines[1].mid(8, 20).trimmed() : QString();
}

TUpdateCheck::TUpdateCheck(QObject* parent)
    : QObject(parent),
      LocalProgram(LocalProgramVersion()),
      LocalDatabase(AppSettings().DatabaseVersion.trimmed()),
      Online(&IsOnline) {}

void TUpdateCheck::Run(const TUpdateSettings& settings, bool asked) {
  if (m_running) return;  // one request at a time; the first one answers
  if (settings.VersionsUrl.isEmpty()) {
    TOutcome outcome = NoAddress;
    if (asked)
      ShowInfoBox(GetResText(QStringLiteral("updnoaddress")));
    else if (!PublishedProgram.isEmpty())
      // A page already told the published versions: they are announced as an answer would be.
      outcome = Announce(PublishedProgram + u'\n' + PublishedDatabase, QString(), settings, false);
    emit finished(outcome);
    return;
  }
  const std::optional<QUrl> url = HttpsAddress(settings.VersionsUrl);
  if (!url) {
    if (asked) ShowErrorBox(FormatResText(QStringLiteral("updhttps"), settings.VersionsUrl));
    emit finished(RefusedAddress);
    return;
  }
  if (!asked && Online && !Online()) {
    emit finished(Offline);
    return;
  }
  AskAddress(*url, settings, asked);
}

void TUpdateCheck::AskAddress(const QUrl& url, const TUpdateSettings& settings, bool asked) {
  m_running = true;
  FetchWebText(url, kVersionsTimeoutMs, kMaxVersionsBytes, [this, url, settings, asked](const TWebTextReply& reply) {
    m_running = false;
    if (!reply.ok) {
      if (asked) ShowErrorBox(FormatResText(QStringLiteral("upderror"), reply.error));
      emit finished(NetworkError);
      return;
    }
    emit finished(Announce(QString::fromUtf8(reply.body), url.toDisplayString(), settings, asked));
  });
}

TUpdateCheck::TOutcome TUpdateCheck::Announce(const QString& answer, const QString& source,
                                              const TUpdateSettings& settings, bool asked) {
  QStringList lines = answer.split(u'\n');
  for (QString& line : lines) line = line.trimmed();
  const QString program = lines.value(0), database = lines.value(1);
  // A page of the server (an error page, a login page) is not a versions file.
  if (!ParseVersionNumbers(program)) {
    if (asked) ShowErrorBox(FormatResText(QStringLiteral("updunreadable"), source));
    return Unreadable;
  }
  PublishedProgram = program;
  PublishedDatabase = ParseVersionNumbers(database) ? database : QString();
  const TUpdateNews news = ReadUpdateNews(PublishedProgram + u'\n' + PublishedDatabase, LocalProgram, LocalDatabase);
  bool wanted = false;
  if (news.NewDatabase) wanted = AskYesNo(GetResText(QStringLiteral("upddatabase"))) == mrYes;
  if (news.NewProgram) {
    // The articles' link is markup of the program's text; the versions and the address go in escaped.
    TBoxHtml message = BoxHtmlRes(QStringLiteral("newversion"), PublishedProgram, LocalProgram);
    if (const auto articles = HttpsAddress(settings.ArticlesUrl))
      message = message + BoxHtmlRes(QStringLiteral("updarticles"), articles->toString(QUrl::FullyEncoded));
    wanted = AskYesNo(message) == mrYes || wanted;
  }
  if (wanted) OpenDownloadPage(settings);
  if (news.NewDatabase || news.NewProgram) return Announced;
  if (asked)
    ShowInfoBox(FormatResText(QStringLiteral("updcurrent"), LocalProgram, PublishedProgram));
  return UpToDate;
}

void TUpdateCheck::OpenDownloadPage(const TUpdateSettings& settings) {
  // The user's browser fetches the page; the program itself installs nothing.
  if (const auto page = HttpsAddress(settings.DownloadUrl))
    QDesktopServices::openUrl(*page);
  else
    ShowInfoBox(GetResText(QStringLiteral("updnopage")));
}
