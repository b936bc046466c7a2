#pragma once
// The embedded browser of every window. Pages are the program's own HTML files;
// they command the program by navigating to pseudo-URLs ("ok_clicked",
// "openlink:..."), which this page hands to its owner and cancels. A page that
// is not the program's own never commands anything: its navigations are
// ordinary links.
//
// A page is the program's own only when it was loaded from one of the program's
// folders (the language folders, where the temporary pages are written too): an
// HTML file elsewhere on the disk, reached by a link, is as foreign as a web
// page. Local pages can script each other, so an own page never holds a frame
// of a local file from elsewhere (its load is refused), and a frame commands
// only inside an own page. The folders are given once for all pages
// (`SetDefaultProgramFolders`, installed by the program at start) or to one
// page (`SetProgramFolders`); with none, no page commands.
//
// Pages write a command as a relative address ("ok_clicked",
// "./openlink:/home/me/charts/a.astro"): it resolves to a local address beside
// the page, which the browser reports before loading. (A made-up scheme such as
// "openlink:" alone never reaches the program: the browser refuses unknown
// schemes by itself.)
//
// Later page controllers use this class (and TBrowserView) rather than Qt
// WebEngine directly.

#include <QElapsedTimer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <optional>

class QTimer;

class TBrowserPage : public QWebEnginePage {
  Q_OBJECT
public:
  // Called with the address of every navigation from one of our own pages to a
  // local address (the first load of a page by `LoadFile`/`LoadHtml` excepted).
  // Returns true when the address was a command: the navigation is then cancelled.
  using CommandHandler = std::function<bool(const QUrl& url)>;

  explicit TBrowserPage(QObject* parent = nullptr);
  TBrowserPage(QWebEngineProfile* profile, QObject* parent);

  void SetCommandHandler(CommandHandler handler) { m_handler = std::move(handler); }

  // Loads a file of ours (a template or a temporary page).
  void LoadFile(const QString& path);
  void LoadLocalUrl(const QUrl& url);
  // Shows markup as a page of ours; relative links resolve against `baseUrl`,
  // which must be a local (file) address for the page to count as ours.
  void LoadHtml(const QString& html, const QUrl& baseUrl);

  // The folders whose pages are the program's own, for every page that was not
  // given its own list. The provider is asked at each check, so folders set up
  // later (or changed by a test) count at once.
  using FolderProvider = std::function<QStringList()>;
  static void SetDefaultProgramFolders(FolderProvider provider);
  // This page's own list, in place of the default one.
  void SetProgramFolders(const QStringList& folders);
  QStringList ProgramFolders() const;

  // Whether an address belongs to the program: a local file inside one of the
  // program's folders (by its cleaned path, or by its real path when it exists).
  bool IsOwnUrl(const QUrl& url) const;
  static bool IsInFolders(const QUrl& url, const QStringList& folders);
  // Whether the page currently shown is one of ours (commands are taken only then).
  bool ShowsOwnPage() const;

  bool IsLoading() const { return m_loading; }
  // Waits, pumping events, until the current load has finished; false on timeout.
  bool WaitLoaded(int timeoutMs = 10000);

  // Runs a script in the page without waiting; failures are ignored.
  void RunScript(const QString& script);
  // Runs a script and waits (pumping events) for its outcome: the value of its
  // last expression when it ran, nothing when it threw or did not answer in time.
  // The script runs at global scope, so functions it declares stay in the page.
  // The wait is generous: a page that answers returns at once, and a renderer
  // starved by a busy machine can take seconds before it runs anything.
  std::optional<QVariant> RunScriptAndWait(const QString& script, int timeoutMs = 20000);

  // A page that never leaves the program's own files: links to the web are
  // refused (the message boxes).
  void SetLocalOnly(bool localOnly) { m_localOnly = localOnly; }

  // A web origin (scheme, host and port of `origin`) whose pages command too: a main-frame
  // navigation to an address of that origin, asked while the page shows that origin, is
  // handed to the command handler. Every other origin stays an ordinary link. An empty
  // address switches it off.
  void SetWebCommandOrigin(const QUrl& origin) { m_webOrigin = origin; }
  static bool SameOrigin(const QUrl& a, const QUrl& b);

  // Switches the page's own alert/confirm/prompt boxes off (the message boxes do).
  void SetPageDialogsEnabled(bool enabled) { m_pageDialogs = enabled; }

  // What every page of the program shows and says, for the tests that look at all of them
  // at once (the page policy of every page): told of each load that ends, with its
  // outcome, and of each message of a page's console (a script error, a load the page's
  // policy refused). None by default.
  struct TObserver {
    std::function<void(TBrowserPage* page, bool ok)> loaded;
    std::function<void(TBrowserPage* page, const QString& message, const QString& source)> console;
  };
  static void SetObserver(TObserver observer);

signals:
  // A navigation handed to the command handler and cancelled.
  void commandReceived(const QUrl& url);
  // A navigation that looked local but came from a page that is not ours (left
  // to the browser as an ordinary link, never run as a command), or a frame of
  // a local file from elsewhere that an own page was about to hold (refused).
  void foreignNavigation(const QUrl& url);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                const QString& sourceID) override;

private:
  void Init();
  void FollowLoad(const QWebEngineLoadingInfo& info);
  // What a load asks of the engine: a page by its address, or a document given whole.
  struct TLoadRequest {
    QUrl url;
    QString html;
    QUrl baseUrl;
    bool whole = false;
  };
  void AskWhenFree(TLoadRequest request);
  void Ask(const TLoadRequest& request);
  void AskDeferred();
  void WatchDeferred();
  bool DecideNavigation(const QUrl& url, NavigationType type, bool isMainFrame);

  CommandHandler m_handler;
  std::optional<QStringList> m_folders;  // this page's own list, when given
  QUrl m_webOrigin;  // the web origin whose pages command, when set
  QUrl m_ownLoad;  // the address we asked for ourselves, accepted once without the handler
  QUrl m_asked;  // the page we asked for, until it has loaded or failed for good
  bool m_askedStarted = false;  // whether its load has begun
  int m_retriesLeft = 0;  // times a cancelled load of it is asked again
  bool m_reasked = false;  // whether it was asked again after a cancel
  bool m_loading = false;
  // Whether the engine is between the start and the end of a load, whichever page it is:
  // a page asked for then is asked once that load has ended (see LoadLocalUrl).
  bool m_engineLoading = false;
  // The page or document asked for while another was loading, not yet asked of the engine.
  std::optional<TLoadRequest> m_deferred;
  QTimer* m_deferTimer = nullptr;  // looks again at a load that holds the deferred page
  QElapsedTimer m_deferredSince;
  bool m_pageDialogs = true;
  bool m_localOnly = false;
};

// A browser widget showing a TBrowserPage, with the context menu switched off.
class TBrowserView : public QWebEngineView {
  Q_OBJECT
public:
  explicit TBrowserView(QWidget* parent = nullptr);
  TBrowserPage* Page() const { return m_page; }

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TBrowserPage* m_page;
};

// To be called before the QApplication is made: the browser shares its GL
// contexts with the widgets.
void PrepareBrowserEngine();
