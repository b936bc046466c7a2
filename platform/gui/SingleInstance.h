#pragma once
// One running program per user. The first start listens on a local socket in
// the user's runtime folder; a later start connects to it, hands over the file
// named on its command line (or asks the running program to come to the front)
// and ends. The socket file is readable and writable by its owner alone, and a
// peer of another user is refused even if it could reach the socket.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  // The longest file name a later start may hand over (bytes of UTF-8).
  static constexpr int MaxFileNameBytes = 4096;

  enum class TOutcome {
    First,           // this process now holds the name: go on starting
    HandedOver,      // the running program took the file: end normally
    BroughtToFront,  // the running program was asked to come to the front: end normally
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

  // How long a later start waits for the running program's answer. The running
  // program reads the socket from its event loop, which may not run yet while it
  // is still starting.
  int answerTimeoutMs = 30000;

signals:
  // A later start's request, delivered on the event loop of the first instance:
  // WM_OPENFILEATOM with the file name, or WM_BRINGTOFRONT with an empty name
  // (platform/WindowMessages.h).
  void messageReceived(quint32 message, const QString& fileName);

private:
  void OnNewConnection();
  void ReadRequest(QLocalSocket* socket);
  TOutcome SendRequest(QLocalSocket& socket, const QString& fileArgument);

  QString name_;
  QString error_;
  std::unique_ptr<QLocalServer> server_;
};
