#include "platform/gui/SingleInstance.h"

#include "platform/WindowMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// A request is one frame: the message number and the length of the UTF-8 file
// name (both 32-bit big-endian), then the name. The running program answers
// with one byte once it has delivered the request, so that a later start ends
// only after the hand-over is done.
namespace {
constexpr int HeaderBytes = 8;
constexpr char AnswerByte = 'K';

bool PeerIsThisUser(const QLocalSocket* socket) {
  ucred cred{};
  socklen_t len = sizeof cred;
  const int fd = int(socket->socketDescriptor());
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
    return false;
  return cred.uid == getuid();
}
}  // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

TSingleInstance::~TSingleInstance() {
  if (server_)
    server_->close();  // removes the socket file
}

QString TSingleInstance::ServerPath() const {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name_;
}

TSingleInstance::TOutcome TSingleInstance::Start(const QString& fileArgument) {
  const QString path = ServerPath();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    error_ = QStringLiteral("cannot create the runtime folder %1").arg(folder);
    return TOutcome::Failed;
  }
  // Two starts at the same moment must not both find the name free: the test
  // and the taking of the name happen under a lock of their own.
  QLockFile lock(path + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);
  if (!lock.tryLock(10000)) {
    error_ = QStringLiteral("cannot lock %1").arg(lock.fileName());
    return TOutcome::Failed;
  }

  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(2000))
    return SendRequest(probe, fileArgument);

  // Nobody answers: a socket file left by a program that ended abnormally is
  // removed so that the name can be taken.
  QLocalServer::removeServer(path);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) {
    error_ = server_->errorString();
    server_.reset();
    return TOutcome::Failed;
  }
  // Qt leaves the execute bits on; the socket needs only read and write.
  ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
  connect(server_.get(), &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
  return TOutcome::First;
}

TSingleInstance::TOutcome TSingleInstance::SendRequest(QLocalSocket& socket, const QString& fileArgument) {
  const bool withFile = !fileArgument.isEmpty();
  const QByteArray name = withFile ? QFileInfo(fileArgument).absoluteFilePath().toUtf8() : QByteArray();
  if (name.size() > MaxFileNameBytes) {
    error_ = QStringLiteral("file name too long");
    return TOutcome::NoAnswer;
  }
  char header[HeaderBytes];
  qToBigEndian<quint32>(withFile ? WM_OPENFILEATOM : WM_BRINGTOFRONT, header);
  qToBigEndian<quint32>(quint32(name.size()), header + 4);
  socket.write(header, HeaderBytes);
  socket.write(name);
  if (!socket.waitForBytesWritten(answerTimeoutMs)) {
    if (socket.bytesToWrite() > 0) {
      error_ = socket.errorString();
      return TOutcome::NoAnswer;
    }
  }
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(answerTimeoutMs)) {
      error_ = socket.errorString();
      return TOutcome::NoAnswer;
    }
  }
  char answer = 0;
  socket.read(&answer, 1);
  if (answer != AnswerByte)
    return TOutcome::NoAnswer;
  return withFile ? TOutcome::HandedOver : TOutcome::BroughtToFront;
}

void TSingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(socket)) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    ReadRequest(socket);
  }
}

void TSingleInstance::ReadRequest(QLocalSocket* socket) {
  if (socket->property("done").toBool() || socket->bytesAvailable() < HeaderBytes)
    return;
  char header[HeaderBytes];
  socket->peek(header, HeaderBytes);
  const quint32 message = qFromBigEndian<quint32>(header);
  const quint32 length = qFromBigEndian<quint32>(header + 4);
  const bool known = (message == WM_OPENFILEATOM && length > 0) || (message == WM_BRINGTOFRONT && length == 0);
  if (!known || length > quint32(MaxFileNameBytes)) {
    socket->abort();
    return;
  }
  if (socket->bytesAvailable() < HeaderBytes + qint64(length))
    return;
  socket->skip(HeaderBytes);
  const QString fileName = QString::fromUtf8(socket->read(length));
  socket->setProperty("done", true);
  emit messageReceived(message, fileName);
  socket->write(&AnswerByte, 1);
  socket->flush();
  socket->disconnectFromServer();
}
