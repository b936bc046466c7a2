#pragma once
// One running program per user. The first start takes a lock for its whole life
// and listens on a local socket in the user's runtime folder; a later start
// connects to it, hands over the file named on its command line (or asks the
// running program to come to the front) and ends. The socket file is readable
// and writable by its owner alone, and a peer of another user is refused even if
// it could reach the socket.
//
// The listener holds out against its neighbours: it holds a few connections at
// a time, and when it has no room (or the program no descriptor) for a new one
// it sheds the oldest connection that has not sent its request yet (or, with
// none, waits a moment) and keeps its socket; a connection that sends less than
// a whole request is closed after a short time; what a request names is checked
// before anything is opened. A whole request is answered, and its connection
// let go, before it is delivered, so that nothing the delivery does (opening a
// chart, a box waiting for the user) meets a peer that has hung up since. A
// start that cannot reach the socket does not take the name over while its
// owner's lock says the owner lives.

#include <QObject>
#include <QString>
#include <deque>
#include <memory>

class QLocalSocket;
class QLockFile;
class QSocketNotifier;
class QTimer;

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  // The longest file name a later start may hand over (bytes of UTF-8).
  static constexpr int MaxFileNameBytes = 4096;

  enum class TOutcome {
    First,           // this process now holds the name: go on starting
    HandedOver,      // the running program took the file: end normally
    BroughtToFront,  // the running program was asked to come to the front: end normally
    Refused,         // the running program refused the file (see ErrorString): end
    NoAnswer,        // another program holds the name but did not answer: end silently
    Failed           // the name could not be taken: end silently
  };

  explicit TSingleInstance(const QString& name = QStringLiteral("TestMyrelMap"), QObject* parent = nullptr);
  ~TSingleInstance() override;

  // `fileArgument`: the first command-line parameter, empty when there is none.
  // A relative name is made absolute here, because the running program has its
  // own working folder.
  TOutcome Start(const QString& fileArgument);

  // The socket's path: the user's runtime folder (XDG_RUNTIME_DIR) and the name.
  QString ServerPath() const;
  QString ErrorString() const { return error_; }

  // Whether a request's file name may be opened: an absolute path of an
  // existing regular file, without control characters. (Valid UTF-8 is checked
  // on the bytes, before they become a name.)
  static bool IsAcceptableFileName(const QString& fileName);

  // How long a later start waits for the running program's answer, and for its
  // socket when the owner lives but does not accept yet. The running program
  // reads the socket from its event loop, which may not run yet while it is
  // still starting.
  int answerTimeoutMs = 30000;
  // How long a connection may take to send its whole request.
  int requestTimeoutMs = 3000;

signals:
  // A later start's request, delivered on the event loop of the first instance
  // once the later start has been answered:
  // WM_OPENFILEATOM with the file name, or WM_BRINGTOFRONT with an empty name
  // (platform/WindowMessages.h).
  void messageReceived(quint32 message, const QString& fileName);
  // The program had no descriptor left for a connection (diagnostics and tests).
  void descriptorsExhausted();

private:
  TOutcome Listen(const QString& path);
  void OnReadable();
  void Accept(int fd);
  void ReadRequest(QLocalSocket* socket);
  void Answer(QLocalSocket* socket, char answer);
  void Drop(QLocalSocket* socket);
  TOutcome SendRequest(QLocalSocket& socket, const QString& fileArgument);

  QString name_;
  QString error_;
  QString path_;
  std::unique_ptr<QLockFile> ownerLock_;
  int listenFd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  // Connections accepted and still waiting for their whole request, oldest first.
  std::deque<QLocalSocket*> pending_;
};
