#include "foundation/ScriptBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>

#include "foundation/Folders.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

namespace {
std::atomic<bool> g_closing{false};
}

void SetMainWindowClosing(bool closing) { g_closing = closing; }
bool MainWindowClosing() { return g_closing; }

void RunScriptInMain(const QString& script) {
  if (script.isEmpty()) return;
  SendToMain(WM_RUNSCRIPT, 0, script);
  QCoreApplication::processEvents();
}

void PostScriptToMain(const QString& script) {
  if (script.isEmpty()) return;
  PostToMain(WM_RUNSCRIPT, 0, script);
}

void PostNoChartCheck() { PostToMain(WM_NOCHARTCHECK); }
void PostNoChartCheck2() { PostToMain(WM_NOCHARTCHECK); }

void PumpOneMessage() { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); }

void WaitOneMessage() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void PumpMessagesFor(int ms) {
  if (!QCoreApplication::instance()) return;
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void PumpMessagesSix() {
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::processEvents();
    PumpMessagesFor(3);
  }
}

void PumpMessages20ms() {
  QElapsedTimer clock;
  clock.start();
  do {
    PumpMessagesSix();
  } while (clock.elapsed() < 20);
}

QString JsStringLiteral(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  const auto hex = [&out](char16_t c) {
    out += QLatin1String("\\u") + QString::number(c, 16).rightJustified(4, u'0');
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    switch (c) {
      case u'"': out += QLatin1String("\\\""); break;
      case u'\\': out += QLatin1String("\\\\"); break;
      case u'\n': out += QLatin1String("\\n"); break;
      case u'\r': out += QLatin1String("\\r"); break;
      case u'\t': out += QLatin1String("\\t"); break;
      case u'\b': out += QLatin1String("\\b"); break;
      case u'\f': out += QLatin1String("\\f"); break;
      case u'<': case u'>': case u'&': case 0x2028: case 0x2029: hex(c); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          hex(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
          out += text.at(i);
          out += text.at(++i);
        } else if (QChar::isSurrogate(c)) {
          hex(c);  // a lone half of a pair would not survive the page's encoding
        } else {
          out += QChar(c);
        }
    }
  }
  out += u'"';
  return out;
}

QString BoolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString BoolToText2(bool value) { return BoolToText(value); }

bool IsTrueText(const QString& text) { return text.trimmed() == QLatin1String("true"); }

bool IsResourceFolderUrl(const QString& url) {
  QString path = FileUrlToPath(url).toLower();
  path.replace(u'\\', u'/');
  const QString last = path.mid(path.lastIndexOf(u'/') + 1);
  return last.isEmpty() || last == QLatin1String("aides") || last == QLatin1String("ressources") ||
         last == QLatin1String("rsc");
}
