// A later start of the built program hands its file to the running one (or
// asks it to come to the front) over the user's own socket, and ends.
#include "platform/gui/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QtEndian>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <cstring>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    // The user's runtime folder of this test alone, so that a running program
    // of the same user is not disturbed.
    ::chmod(QFile::encodeName(runtime_.path()).constData(), S_IRWXU);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
  }

  struct Run {
    int exitCode = -1;
    QByteArray output;
    std::vector<std::pair<quint32, QString>> received;
  };

  // Starts the program as a later start while `first` serves its socket.
  Run StartLater(TSingleInstance& first, const QStringList& arguments, const QString& workingFolder) {
    Run run;
    QObject::connect(&first, &TSingleInstance::messageReceived,
                     [&](quint32 message, const QString& file) { run.received.emplace_back(message, file); });
    QProcess program;
    program.setWorkingDirectory(workingFolder);
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    program.start(QStringLiteral(MYREL_PROGRAM), arguments);
    loop.exec();
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.output = program.readAllStandardOutput() + program.readAllStandardError();
    return run;
  }

  QTemporaryDir runtime_;
};

TEST_F(SingleInstanceTest, LaterStartHandsOverItsFileOrBringsTheRunningProgramToFront) {
  TSingleInstance first;
  ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First) << first.ErrorString().toStdString();

  QTemporaryDir work;
  ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("charts")));
  QFile chart(QDir(work.path()).filePath(QStringLiteral("charts/Mars 1950.astro")));
  ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
  chart.close();
  // A relative name is handed over as the absolute one: the running program
  // does not share the later start's working folder.
  const Run withFile = StartLater(first, {QStringLiteral("charts/Mars 1950.astro")}, work.path());
  EXPECT_EQ(withFile.exitCode, 0);
  ASSERT_EQ(withFile.received.size(), 1u) << withFile.output.toStdString();
  EXPECT_EQ(withFile.received[0].first, 0x5EA1u);
  EXPECT_EQ(withFile.received[0].second, QDir(work.path()).filePath(QStringLiteral("charts/Mars 1950.astro")));

  const Run bare = StartLater(first, {}, work.path());
  EXPECT_EQ(bare.exitCode, 0);
  ASSERT_EQ(bare.received.size(), 1u) << bare.output.toStdString();
  EXPECT_EQ(bare.received[0].first, 0x5E28u);
  EXPECT_TRUE(bare.received[0].second.isEmpty());
}

TEST_F(SingleInstanceTest, SocketIsTheUsersAlone) {
  TSingleInstance first;
  ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(first.ServerPath()).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << (st.st_mode & 0777);
  EXPECT_TRUE(first.ServerPath().startsWith(runtime_.path()));
}

// Another user cannot connect, even when the folder lets him reach the socket.
TEST_F(SingleInstanceTest, AnotherUserCannotConnect) {
  if (::getuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  TSingleInstance first;
  ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First);
  ::chmod(QFile::encodeName(runtime_.path()).constData(), 0755);
  const QByteArray path = QFile::encodeName(first.ServerPath());
  const pid_t child = ::fork();
  if (child == 0) {
    // nobody:nogroup
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::_exit(r != 0 && errno == EACCES ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(QFile::encodeName(runtime_.path()).constData(), S_IRWXU);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become another user; 1: the connection was not refused";
}

TEST_F(SingleInstanceTest, SocketLeftByAnEndedProgramIsTakenOver) {
  TSingleInstance probe;
  // A socket file nobody listens on, as an abnormal end leaves it.
  const QByteArray path = QFile::encodeName(probe.ServerPath());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ASSERT_TRUE(QFile::exists(probe.ServerPath()));

  TSingleInstance first;
  EXPECT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First) << first.ErrorString().toStdString();
}

TEST_F(SingleInstanceTest, EndedProgramFreesTheName) {
  {
    TSingleInstance first;
    ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First);
  }
  TSingleInstance next;
  EXPECT_FALSE(QFile::exists(next.ServerPath()));
  EXPECT_EQ(next.Start(QString()), TSingleInstance::TOutcome::First);
}

// A client of the first instance that speaks the frame by hand.
class RawClient {
public:
  explicit RawClient(const QString& path) { socket.connectToServer(path); }
  bool Connected() { return socket.state() == QLocalSocket::ConnectedState || socket.waitForConnected(5000); }
  void SendFrame(quint32 message, const QByteArray& name, int cutAt = -1) {
    QByteArray frame(8, '\0');
    qToBigEndian<quint32>(message, frame.data());
    qToBigEndian<quint32>(quint32(name.size()), frame.data() + 4);
    frame += name;
    socket.write(cutAt < 0 ? frame : frame.left(cutAt));
    socket.flush();
  }
  // Runs the event loop (the first instance answers from it) until the first
  // instance answered or closed; returns its answer byte, 0 when it closed.
  char Answer() {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    limit.start(20000);
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState && limit.isActive())
      loop.exec();
    char c = 0;
    return socket.read(&c, 1) == 1 ? c : 0;
  }
  QLocalSocket socket;
};

TEST_F(SingleInstanceTest, TheReceiverOpensOnlyExistingFilesNamedInFull) {
  TSingleInstance first;
  ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First);
  QStringList received;
  QObject::connect(&first, &TSingleInstance::messageReceived,
                   [&](quint32, const QString& file) { received << file; });
  QTemporaryDir work;
  const QString chart = QDir(work.path()).filePath("Vénus.astro");
  QFile file(chart);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    QByteArray name;
    char answer;
  };
  const Case cases[] = {
      {chart.toUtf8(), 'K'},
      {"Venus.astro", 'R'},                                      // not absolute
      {QDir(work.path()).filePath("absent.astro").toUtf8(), 'R'},  // no such file
      {work.path().toUtf8(), 'R'},                               // a folder
      {chart.toUtf8() + "\n/etc/passwd", 'R'},                  // a control character
      {QFile::encodeName(work.path()) + "/V\xE9nus.astro", 'R'},  // not UTF-8
  };
  for (const Case& c : cases) {
    RawClient client(first.ServerPath());
    ASSERT_TRUE(client.Connected());
    client.SendFrame(0x5EA1, c.name);
    EXPECT_EQ(client.Answer(), c.answer) << c.name.toStdString();
  }
  EXPECT_EQ(received, QStringList{chart});
}

TEST_F(SingleInstanceTest, AConnectionThatSendsLessThanARequestIsClosedSoon) {
  TSingleInstance first;
  first.requestTimeoutMs = 300;
  ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First);
  for (int cut : {0, 5, 9}) {
    RawClient client(first.ServerPath());
    ASSERT_TRUE(client.Connected());
    client.SendFrame(0x5EA1, "/tmp/x.astro", cut);
    EXPECT_EQ(client.Answer(), 0) << cut;
    EXPECT_EQ(client.socket.state(), QLocalSocket::UnconnectedState) << cut;
  }
}

// The owner lives but its socket cannot be reached (here: its file replaced by
// a dead one): a later start waits, then gives up, and never takes the name.
TEST_F(SingleInstanceTest, AnUnreachableSocketOfALivingOwnerIsNotTakenOver) {
  TSingleInstance first;
  ASSERT_EQ(first.Start(QString()), TSingleInstance::TOutcome::First);
  const QByteArray path = QFile::encodeName(first.ServerPath());
  ASSERT_EQ(::unlink(path.constData()), 0);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);

  TSingleInstance later;
  later.answerTimeoutMs = 1500;
  EXPECT_EQ(later.Start(QString()), TSingleInstance::TOutcome::NoAnswer);
}

// A local process opens idle connections until the running program has no
// descriptor left: the program keeps its socket, still answers a later start,
// and the later start hands over instead of becoming a second program.
TEST_F(SingleInstanceTest, AFloodOfIdleConnectionsDoesNotMakeASecondProgram) {
  QProcess holder;
  holder.setProcessChannelMode(QProcess::SeparateChannels);
  QByteArray output;
  const auto waitFor = [&](const QByteArray& text) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&holder, &QProcess::readyReadStandardOutput, &loop, [&] {
      output += holder.readAllStandardOutput();
      if (output.contains(text)) loop.quit();
    });
    QObject::connect(&holder, &QProcess::finished, &loop, &QEventLoop::quit);
    limit.start(30000);
    output += holder.readAllStandardOutput();
    if (!output.contains(text)) loop.exec();
    return output.contains(text);
  };
  holder.start(QStringLiteral(MYREL_HOLDER), {QStringLiteral("12")});
  ASSERT_TRUE(waitFor("ready")) << output.toStdString();

  TSingleInstance probe;
  const QByteArray path = QFile::encodeName(probe.ServerPath());
  std::vector<int> idle;
  for (int i = 0; i < 200; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
      idle.push_back(fd);
    else
      ::close(fd);  // the queue of the socket is full: enough
  }
  ASSERT_GT(idle.size(), 20u);
  ASSERT_TRUE(waitFor("exhausted")) << output.toStdString();

  QTemporaryDir work;
  const QString chart = QDir(work.path()).filePath("Mars.astro");
  QFile file(chart);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TSingleInstance later;
  EXPECT_EQ(later.Start(chart), TSingleInstance::TOutcome::HandedOver) << later.ErrorString().toStdString();
  EXPECT_TRUE(waitFor("received 24225 " + chart.toUtf8())) << output.toStdString();
  TSingleInstance again;
  EXPECT_EQ(again.Start(QString()), TSingleInstance::TOutcome::BroughtToFront) << again.ErrorString().toStdString();

  for (int fd : idle) ::close(fd);
  holder.kill();
  holder.waitForFinished();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
