// A later start that gives up never ends the running program. The real main window
// takes later starts on its socket; peers send a whole request naming a chart and hang
// up at once, after 50 ms (while the chart opens) and after 1 s, 20 times each, real
// later starts of the built program are stopped by SIGTERM, and a local flood of
// connections comes in. After each the program still runs, and a good later start
// after them opens its chart.
#include "anne_window.h"
#include "private_runtime.h"

#include "mainwindow/SecondInstance.h"
#include "platform/WindowMessages.h"
#include "platform/gui/SingleInstance.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace {

// A peer that speaks the request frame by hand on a plain socket.
int ConnectTo(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, native.constData(), sizeof addr.sun_path - 1);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

bool SendOpenRequest(int fd, const QString& file) {
  const QByteArray name = file.toUtf8();
  QByteArray frame(8, '\0');
  qToBigEndian<quint32>(WM_OPENFILEATOM, frame.data());
  qToBigEndian<quint32>(quint32(name.size()), frame.data() + 4);
  frame += name;
  return ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) == frame.size();
}

class LaterStartTest : public TStartedWindowTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.IsValid());
    TStartedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(instance.Start(QString()), TSingleInstance::TOutcome::First) << instance.ErrorString().toStdString();
    ForwardLaterStarts(instance);
    OpenAnne();  // writes Anne's file
    ASSERT_EQ(window->Windows().Count(), 1);
    chart = dir.filePath(QStringLiteral("Anne.astro"));
    good = dir.filePath(QStringLiteral("Good.astro"));
    ASSERT_TRUE(QFile::copy(chart, good));
    CloseCharts();
  }
  int Charts() { return window->Windows().Count(); }
  void CloseCharts() {
    for (int i = Charts() - 1; i >= 0; --i) window->CloseWindow(i);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Charts() == 0; }, 60000));
  }
  bool Shows(const QString& file) {
    for (int i = 0; i < Charts(); ++i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i); w && w->Event->Chart.FileName == file) return true;
    return false;
  }
  // A good later start (its own file): its request is answered "K" and its chart opens.
  void ExpectAGoodLaterStartOpens() {
    const int fd = ConnectTo(instance.ServerPath());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendOpenRequest(fd, good));
    char answer = 0;
    const bool answered = QTest::qWaitFor([&] { return ::recv(fd, &answer, 1, MSG_DONTWAIT) == 1; }, 60000);
    ::close(fd);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer, 'K');
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(good); }, 60000));
  }

  PrivateRuntime runtime;  // the running program's socket in a folder of this test alone
  TSingleInstance instance;
  QString chart;  // what the hostile peers name
  QString good;   // what the good later start names
};

TEST_F(LaterStartTest, APeerThatHangsUpAfterItsRequestNeverEndsTheProgram) {
  for (const int hangUpMs : {0, 50, 1000}) {
    SCOPED_TRACE(hangUpMs);
    for (int round = 0; round < 20; ++round) {
      const int fd = ConnectTo(instance.ServerPath());
      ASSERT_GE(fd, 0) << round;
      ASSERT_TRUE(SendOpenRequest(fd, chart)) << round;
      if (hangUpMs > 0) QTest::qWait(hangUpMs);
      ::close(fd);
      // The request was whole: its chart opens, the peer gone or not.
      ASSERT_TRUE(QTest::qWaitFor([&] { return Charts() == 1; }, 60000)) << round;
      CloseCharts();
    }
    ExpectAGoodLaterStartOpens();
    CloseCharts();
  }
}

TEST_F(LaterStartTest, ALaterStartStoppedBySigtermNeverEndsTheProgram) {
  for (const int stopMs : {0, 100, 300, 1000}) {
    SCOPED_TRACE(stopMs);
    QProcess later;
    later.start(QStringLiteral(MYREL_PROGRAM), {chart});
    ASSERT_TRUE(later.waitForStarted(20000));
    QTest::qWait(stopMs);
    later.terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 60000));
    // Stopped before or after its request went out: the program goes on.
    ExpectAGoodLaterStartOpens();
    CloseCharts();
  }
}

// A local flood: 200 connections that stay silent and 100 whole requests for a file
// that is no chart, each hung up at once. The program sheds the silent ones, refuses
// nothing it should take, and a good later start in the middle of it opens its chart.
TEST_F(LaterStartTest, AFloodOfConnectionsNeverEndsTheProgram) {
  const QString notAChart = dir.filePath(QStringLiteral("notes.astro"));
  QFile file(notAChart);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a chart");
  file.close();
  std::vector<int> silent;
  for (int i = 0; i < 300; ++i) {
    const int fd = ConnectTo(instance.ServerPath());
    if (fd < 0) {
      QTest::qWait(10);  // the queue of the socket is full: the program empties it
      continue;
    }
    if (i % 3 == 0) {
      SendOpenRequest(fd, notAChart);
      ::close(fd);
    } else {
      silent.push_back(fd);
    }
  }
  ExpectAGoodLaterStartOpens();
  for (int fd : silent) ::close(fd);
}

}  // namespace
