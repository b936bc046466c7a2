#include "foundation/ScriptBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <atomic>

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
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

namespace {
QString WithoutLineBreaks(QString text) {
  text.remove(u'\r').remove(u'\n').remove(u'\t');
  return text;
}
}  // namespace

QString TextToJsString(const QString& text) {
  QString out = WithoutLineBreaks(AccentsToHtml(text));
  out.replace(u'"', QLatin1String("&#8221;")).replace(u'\'', QLatin1String("&#8217;"));
  return out;
}

QString TextToJsString2(const QString& text) {
  QString out = WithoutLineBreaks(AccentsToHtml(text));
  out.replace(u'"', QLatin1String("\\\"")).replace(u'\'', QLatin1String("&#8217;"));
  return out;
}

QString EscapeForJs(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (QChar c : text) {
    if (c == u'\r' || c == u'\n' || c == u'\t') continue;
    if (c == u'\\') out += u'\\';
    else if (c == u'"') out += u'\\';
    out += c;
  }
  return out;
}

QString EscapeJsUnicode(const QString& text) {
  static const QString table = QStringLiteral(
      "ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü†°¢£§•¶ß®©™´¨ÆØ±¥µªºæø¡¬ƒ«»…ÀÃÕŒœ–—“”‘’÷ÿŸ€‹›‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔÒÚÛÙˆ˜¯¸\u00A0");
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (table.contains(c))
      out += QLatin1String("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
    else
      out += c;
  }
  out.replace(QLatin1String("&nbsp;"), QLatin1String("\\u00A0"));
  out.replace(QLatin1String("&#13;"), QLatin1String("\\n\\r"));
  return out;
}

QString JsStringLiteral(const QString& text) {
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
  // JSON allows these two line separators inside strings; older script engines do not.
  literal.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
  // A "</script>" inside a literal would end an inline script block.
  literal.replace(QLatin1String("</"), QLatin1String("<\\/"));
  return literal;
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
