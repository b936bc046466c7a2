#include "platform/gui/SingleInstance.h"

#include "platform/WindowMessages.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A request is one frame: the message number and the length of the UTF-8 file
// name (both 32-bit big-endian), then the name. The running program answers
// with one byte once it has read and accepted the request ("K"), or once it has
// refused the name ("R"), so that a later start ends only once the running
// program holds the request.
namespace {
constexpr int HeaderBytes = 8;
constexpr char AnswerByte = 'K';
constexpr char RefusedByte = 'R';
// Connections taken at one wake-up of the listener, so that a flood of them
// cannot keep the event loop from everything else.
constexpr int AcceptsPerWakeUp = 64;
// The pause before the listener tries again when it has no descriptor to spare
// and nothing to shed.
constexpr int RetryPauseMs = 100;
// Connections held at once while they send their request. A flood of them waits
// in the socket's queue rather than taking every descriptor the rest of the
// program needs (its pages, its files); the oldest makes room for a new one.
constexpr size_t MaxPendingConnections = 32;

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
    return false;
  return cred.uid == getuid();
}

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)decoder.decode(bytes);
  return !decoder.hasError();
}
}  // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

TSingleInstance::~TSingleInstance() {
  delete notifier_;
  notifier_ = nullptr;
  for (QLocalSocket* s : pending_) s->abort();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    // The socket file is ours: the owner lock is still held here.
    ::unlink(QFile::encodeName(path_).constData());
  }
  ownerLock_.reset();  // unlocks and removes the lock file
}

QString TSingleInstance::ServerPath() const {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name_;
}

bool TSingleInstance::IsAcceptableFileName(const QString& fileName) {
  if (fileName.isEmpty() || !fileName.startsWith(QLatin1Char('/')))
    return false;
  for (const QChar c : fileName)
    if (c.category() == QChar::Other_Control)
      return false;
  const QFileInfo info(fileName);
  return info.exists() && info.isFile();
}

TSingleInstance::TOutcome TSingleInstance::Start(const QString& fileArgument) {
  path_ = ServerPath();
  const QString folder = QFileInfo(path_).absolutePath();
  if (!QDir().mkpath(folder)) {
    error_ = QStringLiteral("cannot create the runtime folder %1").arg(folder);
    return TOutcome::Failed;
  }
  // The lock is held for the whole life of the program that owns the name: two
  // starts at the same moment never both take it, and a start that cannot reach
  // the socket of a living owner leaves it alone. A lock whose process has
  // ended is stale and taken over.
  ownerLock_ = std::make_unique<QLockFile>(path_ + QStringLiteral(".lock"));
  ownerLock_->setStaleLockTime(0);
  const QDeadlineTimer deadline(answerTimeoutMs);
  for (;;) {
    QLocalSocket probe;
    probe.connectToServer(path_);
    if (probe.waitForConnected(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)))) {
      ownerLock_.reset();
      return SendRequest(probe, fileArgument);
    }
    if (ownerLock_->tryLock(0))
      return Listen(path_);
    if (ownerLock_->error() != QLockFile::LockFailedError) {
      error_ = QStringLiteral("cannot lock %1").arg(ownerLock_->fileName());
      ownerLock_.reset();
      return TOutcome::Failed;
    }
    // The owner lives (or is starting) but does not accept yet.
    if (deadline.hasExpired()) {
      error_ = QStringLiteral("the running program does not answer");
      ownerLock_.reset();
      return TOutcome::NoAnswer;
    }
    QThread::msleep(50);
  }
}

TSingleInstance::TOutcome TSingleInstance::Listen(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  sockaddr_un addr{};
  if (native.size() >= qsizetype(sizeof addr.sun_path)) {
    error_ = QStringLiteral("socket path too long: %1").arg(path);
    return TOutcome::Failed;
  }
  // Nobody answers and the owner lock is ours: a socket file left by a program
  // that ended abnormally is removed so that the name can be taken.
  QLocalServer::removeServer(path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return TOutcome::Failed;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
  // Connections are possible only after listen(), so the file's mode is set first.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(native.constData());
    return TOutcome::Failed;
  }
  listenFd_ = fd;
  notifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TSingleInstance::OnReadable);
  return TOutcome::First;
}

void TSingleInstance::OnReadable() {
  for (int n = 0; n < AcceptsPerWakeUp; ++n) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      Accept(fd);
      continue;
    }
    switch (errno) {
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
        continue;
      case EAGAIN:
        return;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        emit descriptorsExhausted();
        // The connection that has waited longest without a whole request makes
        // room for the new one.
        if (!pending_.empty()) {
          Drop(pending_.front());
          continue;
        }
        break;
      default:
        break;
    }
    // Nothing to shed, or an error of the moment: the socket stays, and the
    // listener tries again shortly rather than spinning on a readable socket.
    notifier_->setEnabled(false);
    QTimer::singleShot(RetryPauseMs, this, [this] {
      if (!notifier_) return;
      notifier_->setEnabled(true);
      OnReadable();
    });
    return;
  }
}

void TSingleInstance::Accept(int fd) {
  if (!PeerIsThisUser(fd)) {
    ::close(fd);
    return;
  }
  if (pending_.size() >= MaxPendingConnections) Drop(pending_.front());
  auto* socket = new QLocalSocket(this);
  if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    ::close(fd);
    delete socket;
    return;
  }
  pending_.push_back(socket);
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
  connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
  // A peer that stays silent, or stops in the middle of its request, is let go.
  QTimer::singleShot(requestTimeoutMs, socket, [this, socket] {
    if (std::find(pending_.begin(), pending_.end(), socket) != pending_.end()) Drop(socket);
  });
  ReadRequest(socket);
}

void TSingleInstance::Drop(QLocalSocket* socket) {
  const auto it = std::find(pending_.begin(), pending_.end(), socket);
  if (it != pending_.end()) pending_.erase(it);
  socket->disconnect(this);
  socket->abort();  // the descriptor is free at once
  socket->deleteLater();
}

void TSingleInstance::ReadRequest(QLocalSocket* socket) {
  if (std::find(pending_.begin(), pending_.end(), socket) == pending_.end() ||
      socket->bytesAvailable() < HeaderBytes)
    return;
  char header[HeaderBytes];
  socket->peek(header, HeaderBytes);
  const quint32 message = qFromBigEndian<quint32>(header);
  const quint32 length = qFromBigEndian<quint32>(header + 4);
  const bool known = (message == WM_OPENFILEATOM && length > 0) || (message == WM_BRINGTOFRONT && length == 0);
  if (!known || length > quint32(MaxFileNameBytes)) {
    Drop(socket);
    return;
  }
  if (socket->bytesAvailable() < HeaderBytes + qint64(length))
    return;
  socket->skip(HeaderBytes);
  const QByteArray bytes = socket->read(length);
  pending_.erase(std::find(pending_.begin(), pending_.end(), socket));
  const QString fileName = QString::fromUtf8(bytes);
  // Nothing is opened on a name that is not what a later start sends.
  const bool acceptable = message == WM_BRINGTOFRONT || (IsValidUtf8(bytes) && IsAcceptableFileName(fileName));
  // The later start is answered and let go before its request is delivered: the
  // delivery may open a chart and run the event loop for a long while (a box may
  // wait for the user), and the connection must not be touched after it.
  Answer(socket, acceptable ? AnswerByte : RefusedByte);
  if (acceptable)
    emit messageReceived(message, fileName);
}

void TSingleInstance::Answer(QLocalSocket* socket, char answer) {
  // From here the connection closes itself: a hang-up no longer drops it, and it
  // is freed once closed.
  socket->disconnect(this);
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  // A peer that has hung up is not written to.
  if (socket->state() == QLocalSocket::ConnectedState) {
    socket->write(&answer, 1);
    socket->flush();
  }
  if (socket->state() != QLocalSocket::UnconnectedState) socket->disconnectFromServer();
  if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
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
  if (answer == RefusedByte) {
    error_ = QStringLiteral("%1: not an existing file").arg(QString::fromUtf8(name));
    return TOutcome::Refused;
  }
  if (answer != AnswerByte)
    return TOutcome::NoAnswer;
  return withFile ? TOutcome::HandedOver : TOutcome::BroughtToFront;
}
