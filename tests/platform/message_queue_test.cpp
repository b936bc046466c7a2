#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A record passed by value, as the chart records are.
struct Record {
  std::vector<double> longitudes;
  QString name;
};

struct Received {
  TWindowId window;
  quint32 id;
  QVariant w, l;
};

class MessageQueueTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "message_queue_test";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
  }
  TWindowId Register() {
    TWindowId* slot = new TWindowId(0);
    owned.emplace_back(slot);
    *slot = RegisterMessageWindow([this, slot](const TMessage& m) {
      received.push_back({*slot, m.id, m.w, m.l});
      return qint64(m.id) + 1;
    });
    windows.push_back(*slot);
    return *slot;
  }
  void TearDown() override {
    for (TWindowId w : windows) UnregisterMessageWindow(w);
  }
  // Runs the event loop until `count` messages came (or a generous limit passed).
  void DeliverUntil(size_t count) {
    QEventLoop loop;
    QTimer limit, poll;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (received.size() >= count) loop.quit();
    });
    limit.start(10000);
    poll.start(0);
    loop.exec();
  }
  std::vector<Received> received;
  std::vector<TWindowId> windows;
  std::vector<std::unique_ptr<TWindowId>> owned;
};

TEST_F(MessageQueueTest, PostedMessagesKeepTheirOrderAndCopiedPayloads) {
  const TWindowId main = Register();
  const TWindowId other = Register();
  SetMainMessageWindow(main);

  QString buffer = "closewindow_3";
  Record record{{12.5, 240.25}, "Natal"};
  ASSERT_TRUE(PostToMain(WM_RUNPAGECOMMAND, 7, buffer));
  ASSERT_TRUE(PostWindowMessage(other, WM_TEXTOPTIONSCLOSED));
  ASSERT_TRUE(PostToMain(WM_OPENCHARTFORDATE, QVariant::fromValue(record), QVariant::fromValue(other)));
  ASSERT_TRUE(PostToMain(WM_CLOSEWINDOW, QVariant::fromValue(other)));
  // The sender reuses its buffer and record at once: the queued copies keep what was posted.
  buffer = "changed";
  record.longitudes[0] = 0;
  record.name.clear();
  EXPECT_TRUE(received.empty());  // nothing is handled before the loop runs

  DeliverUntil(4);
  ASSERT_EQ(received.size(), 4u);
  struct Case {
    TWindowId window;
    quint32 id;
  };
  const Case cases[] = {{main, WM_RUNPAGECOMMAND},
                        {other, WM_TEXTOPTIONSCLOSED},
                        {main, WM_OPENCHARTFORDATE},
                        {main, WM_CLOSEWINDOW}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(received[i].window, cases[i].window) << i;
    EXPECT_EQ(received[i].id, cases[i].id) << i;
  }
  EXPECT_EQ(received[0].w.toInt(), 7);
  EXPECT_EQ(received[0].l.toString(), "closewindow_3");
  const Record copy = received[2].w.value<Record>();
  EXPECT_EQ(copy.longitudes, (std::vector<double>{12.5, 240.25}));
  EXPECT_EQ(copy.name, "Natal");
  EXPECT_EQ(received[2].l.value<TWindowId>(), other);
  EXPECT_EQ(received[3].w.value<TWindowId>(), other);
}

TEST_F(MessageQueueTest, SentMessagesAreHandledBeforeTheCallReturns) {
  const TWindowId main = Register();
  SetMainMessageWindow(main);
  ASSERT_TRUE(PostToMain(WM_REFRESHMENUS, 1));
  EXPECT_EQ(SendToMain(WM_RUNSCRIPT, {}, QString("redraw()")), qint64(WM_RUNSCRIPT) + 1);
  // The sent message overtook the posted one.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, WM_RUNSCRIPT);
  EXPECT_EQ(received[0].l.toString(), "redraw()");
  DeliverUntil(2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].id, WM_REFRESHMENUS);
}

TEST_F(MessageQueueTest, AWindowThatIsGoneGetsNothing) {
  const TWindowId a = Register();
  const TWindowId b = Register();
  ASSERT_TRUE(PostWindowMessage(a, WM_REDRAWACTIVE));
  ASSERT_TRUE(PostWindowMessage(b, WM_REDRAWACTIVE));
  UnregisterMessageWindow(a);  // closed with a message still queued
  EXPECT_FALSE(PostWindowMessage(a, WM_REDRAWACTIVE));
  EXPECT_EQ(SendWindowMessage(a, WM_REDRAWACTIVE), 0);
  DeliverUntil(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].window, b);

  // A window tied to an object goes with it.
  auto* owner = new QObject;
  const TWindowId tied = RegisterMessageWindow([](const TMessage&) { return qint64(1); }, owner);
  EXPECT_EQ(SendWindowMessage(tied, WM_NOCHARTCHECK), 1);
  delete owner;
  EXPECT_FALSE(IsMessageWindow(tied));

  // The main window unregistered leaves no main window behind.
  SetMainMessageWindow(b);
  UnregisterMessageWindow(b);
  EXPECT_EQ(MainMessageWindow(), 0u);
  EXPECT_FALSE(PostToMain(WM_NOCHARTCHECK));
}

TEST_F(MessageQueueTest, AWorkerThreadPostsToTheWindowThread) {
  std::vector<Qt::HANDLE> threads;
  const TWindowId probe = RegisterMessageWindow([&](const TMessage& m) {
    threads.push_back(QThread::currentThreadId());
    received.push_back({0, m.id, m.w, m.l});
    return qint64(0);
  });
  windows.push_back(probe);
  std::unique_ptr<QThread> worker(QThread::create([probe] {
    for (int i = 0; i < 50; ++i) PostWindowMessage(probe, WM_RSANALYSISPROGRESS, QString::number(i), i);
  }));
  worker->start();
  worker->wait();
  DeliverUntil(50);
  ASSERT_EQ(received.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(received[i].l.toInt(), i);
  for (Qt::HANDLE t : threads) EXPECT_EQ(t, QThread::currentThreadId());
}

TEST_F(MessageQueueTest, ReceiverObjectsRegisterWhileTheyLive) {
  struct Window : TMessageReceiver {
    qint64 HandleMessage(const TMessage& m) override { return m.l.toInt() * 2; }
  };
  TWindowId id;
  {
    Window w;
    id = w.WindowId();
    EXPECT_EQ(SendWindowMessage(id, WM_STATUSTEXT, {}, 21), 42);
  }
  EXPECT_FALSE(IsMessageWindow(id));
}

}  // namespace

