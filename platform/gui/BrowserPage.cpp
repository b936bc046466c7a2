#include "platform/gui/BrowserPage.h"

#include <QVBoxLayout>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QJsonValue>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

TBrowserPage::TBrowserPage(QObject* parent) : QWebEnginePage(parent) { Init(); }

TBrowserPage::TBrowserPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  Init();
}

namespace {

TBrowserPage::TObserver& Observer() {
  static TBrowserPage::TObserver observer;
  return observer;
}

}  // namespace

void TBrowserPage::SetObserver(TObserver observer) { Observer() = std::move(observer); }

void TBrowserPage::Init() {
  // A made-up scheme must never start another program of the desktop.
  settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  connect(this, &QWebEnginePage::loadingChanged, this, &TBrowserPage::FollowLoad);
  connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (Observer().loaded) Observer().loaded(this, ok);
  });
  m_deferTimer = new QTimer(this);
  m_deferTimer->setInterval(500);
  connect(m_deferTimer, &QTimer::timeout, this, &TBrowserPage::WatchDeferred);
}

namespace {
TBrowserPage::FolderProvider& DefaultFolders() {
  static TBrowserPage::FolderProvider provider;
  return provider;
}

// Whether a cleaned absolute path lies in (or is) a cleaned folder.
bool PathIsUnder(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  if (folder == QLatin1String("/")) return path.startsWith(u'/');
  return path == folder || path.startsWith(folder + u'/');
}

// One document's address, whatever anchor it is shown at.
bool SameDocument(const QUrl& a, const QUrl& b) {
  if (a.isLocalFile() && b.isLocalFile())
    return QDir::cleanPath(a.toLocalFile()) == QDir::cleanPath(b.toLocalFile()) && a.query() == b.query();
  return a.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments) ==
         b.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}
}  // namespace

void TBrowserPage::FollowLoad(const QWebEngineLoadingInfo& info) {
  m_engineLoading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
  if (!m_engineLoading && m_deferred) {
    // The load that was under way when our page was asked has ended: ours goes now, and
    // the wait is for it.
    QTimer::singleShot(0, this, &TBrowserPage::AskDeferred);
    return;
  }
  const bool ours = !m_asked.isEmpty() && SameDocument(info.url(), m_asked);
  if (!m_asked.isEmpty() && !ours) {
    // Before the page asked for has begun to load, another navigation's start or end (a
    // command of the page going away, refused, starts and stops one) says nothing of it,
    // unless that other page loaded: ours was replaced. Once ours has begun, the end of
    // a command its own page sends as it loads is the end of its load too (the engine
    // tells no other).
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
    if (!m_askedStarted && info.status() != QWebEngineLoadingInfo::LoadSucceededStatus) return;
  }
  if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
    m_askedStarted = ours;
    m_loading = true;
    return;
  }
  // A command the page going away sent as the load began cancels the load (Chromium
  // lets the page's own navigation win, and the command is then refused): the page
  // asked for is asked again, or the old page would stay on and take its scripts.
  // A real error (a missing file) is not retried.
  const bool cancelled = info.status() != QWebEngineLoadingInfo::LoadSucceededStatus &&
                         (info.errorCode() == 0 || info.errorCode() == -3 /* net::ERR_ABORTED */);
  if (ours && cancelled && m_retriesLeft > 0) {
    --m_retriesLeft;
    const QUrl again = m_asked;
    QTimer::singleShot(0, this, [this, again] {
      if (m_asked != again) return;  // another page was asked meanwhile
      m_ownLoad = again;
      m_askedStarted = false;
      m_reasked = true;
      load(again);
    });
    return;
  }
  m_asked.clear();
  m_loading = false;
}

void TBrowserPage::SetDefaultProgramFolders(FolderProvider provider) { DefaultFolders() = std::move(provider); }

void TBrowserPage::SetProgramFolders(const QStringList& folders) { m_folders = folders; }

QStringList TBrowserPage::ProgramFolders() const {
  if (m_folders) return *m_folders;
  return DefaultFolders() ? DefaultFolders()() : QStringList();
}

bool TBrowserPage::IsInFolders(const QUrl& url, const QStringList& folders) {
  if (!url.isLocalFile()) return false;
  const QString local = url.toLocalFile();
  if (!QDir::isAbsolutePath(local)) return false;
  const QString path = QDir::cleanPath(local);
  // The real path too, so that a folder named through a link of the file
  // system (or a page reached through one) is judged by where it lies.
  const QString real = QFileInfo(path).canonicalFilePath();
  for (const QString& f : folders) {
    if (f.isEmpty() || !QDir::isAbsolutePath(f)) continue;
    const QString folder = QDir::cleanPath(f);
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (PathIsUnder(path, folder) || (!realFolder.isEmpty() && PathIsUnder(path, realFolder))) return true;
    if (!real.isEmpty() && (PathIsUnder(real, folder) || (!realFolder.isEmpty() && PathIsUnder(real, realFolder))))
      return true;
  }
  return false;
}

bool TBrowserPage::IsOwnUrl(const QUrl& url) const { return IsInFolders(url, ProgramFolders()); }

bool TBrowserPage::ShowsOwnPage() const { return IsOwnUrl(url()); }

void TBrowserPage::LoadFile(const QString& path) { LoadLocalUrl(QUrl::fromLocalFile(path)); }

void TBrowserPage::LoadLocalUrl(const QUrl& url) {
  m_asked = url;
  m_askedStarted = false;
  m_reasked = false;
  m_retriesLeft = 3;
  m_loading = true;  // so that a wait right after the call does not return before the load starts
  AskWhenFree(TLoadRequest{url, QString(), QUrl(), false});
}

void TBrowserPage::LoadHtml(const QString& html, const QUrl& baseUrl) {
  m_asked.clear();  // a document given whole: the next load's end is its end
  m_loading = true;
  AskWhenFree(TLoadRequest{QUrl(), html, baseUrl, true});
}

void TBrowserPage::AskWhenFree(TLoadRequest request) {
  if (m_engineLoading) {
    // Asked while another page is still loading (a tab's first page, just made), the engine
    // folds the two loads into one and tells the end of the other before ours is shown, and
    // nothing of ours: scripts sent then go to the page going away. That load is stopped
    // and ours asked once it has ended, so that its own start and end are told.
    m_ownLoad = request.whole ? QUrl() : request.url;
    m_deferred = std::move(request);
    m_deferredSince.start();
    m_deferTimer->start();
    triggerAction(QWebEnginePage::Stop);
    return;
  }
  m_deferred.reset();
  m_deferTimer->stop();
  Ask(request);
}

void TBrowserPage::Ask(const TLoadRequest& request) {
  if (request.whole) {
    m_ownLoad = QUrl();
    setHtml(request.html, request.baseUrl);
  } else {
    m_ownLoad = request.url;
    load(request.url);
  }
}

void TBrowserPage::WatchDeferred() {
  if (!m_deferred) {
    m_deferTimer->stop();
    return;
  }
  // A page whose scripts hold its renderer (or a busy machine) takes the stop late: asked
  // again until the load ends. Ours goes in the end even if the other never says its end,
  // though the engine may then fold the two.
  constexpr qint64 kLongestWait = 15000;
  if (m_engineLoading && m_deferredSince.elapsed() < kLongestWait) {
    triggerAction(QWebEnginePage::Stop);
    return;
  }
  AskDeferred();
}

void TBrowserPage::AskDeferred() {
  m_deferTimer->stop();
  if (!m_deferred) return;
  const TLoadRequest request = std::move(*m_deferred);
  m_deferred.reset();
  Ask(request);
}

bool TBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  const bool accepted = DecideNavigation(url, type, isMainFrame);
  // A page the shown page goes to by itself (a link, a script's redirect) replaces the
  // one asked for: the wait is for it now.
  if (accepted && isMainFrame && !m_asked.isEmpty() && !SameDocument(url, m_asked)) {
    m_asked = url;
    m_askedStarted = false;
  }
  return accepted;
}

bool TBrowserPage::DecideNavigation(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (isMainFrame && type == NavigationTypeTyped && !m_ownLoad.isEmpty() && url == m_ownLoad) {
    m_ownLoad = QUrl();
    return true;
  }
  if (isMainFrame && (type == NavigationTypeReload || type == NavigationTypeBackForward)) return true;
  if (!url.isLocalFile()) {
    // A web address: an ordinary link, unless the command origin's own page asks for its origin.
    if (isMainFrame && !m_webOrigin.isEmpty() && SameOrigin(url, m_webOrigin) &&
        SameOrigin(this->url(), m_webOrigin) && m_handler && m_handler(url)) {
      emit commandReceived(url);
      return false;
    }
    return !m_localOnly;
  }
  const bool fromOwnPage = ShowsOwnPage();
  if (!fromOwnPage) {
    // A foreign page (or a frame inside one) gets no command, whatever it aims at
    // (a script's navigation while the page loads comes as a redirect).
    if (type != NavigationTypeTyped) emit foreignNavigation(url);
    return true;
  }
  if (!isMainFrame && !IsOwnUrl(url)) {
    // Qt does not say which frame asks, and local pages reach each other's
    // scripts: a local file from elsewhere would command through its frame or
    // through the page around it. It is not loaded, so every local frame of an
    // own page is the program's.
    emit foreignNavigation(url);
    return false;
  }
  if (m_handler && m_handler(url)) {
    emit commandReceived(url);
    return false;
  }
  return true;
}

bool TBrowserPage::SameOrigin(const QUrl& a, const QUrl& b) {
  auto port = [](const QUrl& u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); };
  return !a.isEmpty() && !b.isEmpty() && (a.scheme() == QLatin1String("http") || a.scheme() == QLatin1String("https")) &&
         a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

QWebEnginePage* TBrowserPage::createWindow(WebWindowType) { return nullptr; }

void TBrowserPage::javaScriptAlert(const QUrl& origin, const QString& msg) {
  if (m_pageDialogs) QWebEnginePage::javaScriptAlert(origin, msg);
}

bool TBrowserPage::javaScriptConfirm(const QUrl& origin, const QString& msg) {
  return m_pageDialogs ? QWebEnginePage::javaScriptConfirm(origin, msg) : false;
}

bool TBrowserPage::javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                                    QString* result) {
  return m_pageDialogs ? QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result) : false;
}

void TBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                            const QString& source) {
  // Script errors never reach the user; the callers that care ask for the outcome.
  if (Observer().console) Observer().console(this, message, source);
}

bool TBrowserPage::WaitLoaded(int timeoutMs) {
  if (!m_loading) return true;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Another navigation's end, or a cancelled load asked again, leaves it loading: the
  // wait goes on to the end of the page asked for.
  auto done = connect(this, &QWebEnginePage::loadingChanged, &loop, [this, &loop] {
    if (!m_loading) loop.quit();
  });
  timer.start(timeoutMs);
  loop.exec();
  disconnect(done);
  if (m_loading) return false;
  if (m_reasked) {
    // After a load asked again the engine drops the first script sent to the page (it
    // runs, its answer is lost, or it is lost whole): one answered script first, so
    // that the caller's scripts reach the page.
    m_reasked = false;
    for (int i = 0; i < 5 && !RunScriptAndWait(QStringLiteral("true"), 2000); ++i) {
    }
  }
  return true;
}

void TBrowserPage::RunScript(const QString& script) {
  if (!script.isEmpty()) runJavaScript(script);
}

std::optional<QVariant> TBrowserPage::RunScriptAndWait(const QString& script, int timeoutMs) {
  if (script.isEmpty()) return std::nullopt;
  // The script goes in as a JSON string and runs through an indirect eval (global
  // scope), inside a try so that a throwing script is told apart from one whose
  // value is empty.
  const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact));
  const QString wrapped =
      "(function(){try{var v=(0,eval)(" + quoted.mid(1, quoted.size() - 2) +
      ");return {ok:true,v:(v===undefined?null:v)};}catch(e){return {ok:false,e:String(e)};}})()";
  struct Outcome {
    bool answered = false;
    QVariant value;
  };
  auto outcome = std::make_shared<Outcome>();
  QEventLoop loop;
  QPointer<QEventLoop> loopPtr(&loop);
  runJavaScript(wrapped, [outcome, loopPtr](const QVariant& result) {
    outcome->answered = true;
    outcome->value = result;
    if (loopPtr) loopPtr->quit();
  });
  if (!outcome->answered) {
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
  }
  if (!outcome->answered) return std::nullopt;
  const QVariantMap map = outcome->value.toMap();
  if (!map.value("ok").toBool()) return std::nullopt;
  return map.value("v");
}

TBrowserView::TBrowserView(QWidget* parent) : QWebEngineView(parent), m_page(new TBrowserPage(this)) {
  setPage(m_page);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void TBrowserView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void PrepareBrowserEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }
