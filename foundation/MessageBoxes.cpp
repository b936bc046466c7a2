#include "foundation/MessageBoxes.h"

#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"

namespace {
std::unique_ptr<TMessageBoxService>& Current() {
  static std::unique_ptr<TMessageBoxService> service = std::make_unique<TRecordingMessageBoxService>();
  return service;
}
}  // namespace

TBoxHtml BoxHtmlV(const QString& programTemplate, const QStringList& args) {
  QString out;
  out.reserve(programTemplate.size() + 16);
  for (qsizetype i = 0; i < programTemplate.size(); ++i) {
    const QChar c = programTemplate.at(i);
    if (c != u'%' || i + 1 >= programTemplate.size()) {
      out += c;
      continue;
    }
    const QChar next = programTemplate.at(i + 1);
    if (next == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < programTemplate.size() && end < i + 3 && programTemplate.at(end).isDigit()) ++end;
    const int n = end > i + 1 ? programTemplate.mid(i + 1, end - i - 1).toInt() : 0;
    if (n >= 1 && n <= args.size()) {
      out += HtmlEscape(args.at(n - 1));
      i = end - 1;
    } else {
      out += c;
    }
  }
  return TBoxHtml(out);
}

TBoxHtml BoxHtmlResV(const QString& key, const QVariantList& args) {
  QVariantList escaped;
  escaped.reserve(args.size());
  for (const QVariant& a : args)
    escaped << (a.typeId() == QMetaType::QString ? QVariant(HtmlEscape(a.toString())) : a);
  return TBoxHtml(FormatResTextV(key, escaped));
}

TBoxMessage TBoxMessage::Plain(const QString& text) { return {text, HtmlEscape(text), false}; }

int TRecordingMessageBoxService::Show(TMessageKind kind, const TBoxMessage& message, const QString& textFile) {
  requests.push_back({kind, message.text, textFile, {}, message.html, message.markup});
  if (kind == TMessageKind::SysQuestion || kind == TMessageKind::AskYesNo || kind == TMessageKind::AskYesNoCancel ||
      kind == TMessageKind::HtmlMessage) {
    if (!questionAnswers.empty()) {
      const int next = questionAnswers.front();
      questionAnswers.erase(questionAnswers.begin());
      return next;
    }
    return questionAnswer;
  }
  return answer;
}

int TRecordingMessageBoxService::ShowHtml(const QString& caption, const TBoxMessage& message) {
  const int result = Show(TMessageKind::HtmlMessage, message, {});
  requests.back().caption = caption;
  return result;
}

std::unique_ptr<TMessageBoxService> InstallMessageBoxService(std::unique_ptr<TMessageBoxService> service) {
  if (!service) service = std::make_unique<TRecordingMessageBoxService>();
  std::swap(Current(), service);
  return service;
}

TMessageBoxService& MessageBoxService() { return *Current(); }

TRecordingMessageBoxService* RecordingMessageBoxService() {
  return dynamic_cast<TRecordingMessageBoxService*>(Current().get());
}

namespace {
int Plain(TMessageKind kind, const QString& text, const QString& textFile = QString()) {
  return MessageBoxService().Show(kind, TBoxMessage::Plain(text), textFile);
}
int Markup(TMessageKind kind, const TBoxHtml& html) {
  return MessageBoxService().Show(kind, TBoxMessage::Markup(html), {});
}
}  // namespace

int SysWarningBox(const QString& text) { return Plain(TMessageKind::SysWarning, text); }
int SysQuestionBox(const QString& text) { return Plain(TMessageKind::SysQuestion, text); }
int SysErrorBox(const QString& text) { return Plain(TMessageKind::SysError, text); }
int AskYesNo(const QString& message) { return Plain(TMessageKind::AskYesNo, message); }
int AskYesNo(const TBoxHtml& message) { return Markup(TMessageKind::AskYesNo, message); }
int AskYesNoCancel(const QString& message) { return Plain(TMessageKind::AskYesNoCancel, message); }
int AskYesNoCancel(const TBoxHtml& message) { return Markup(TMessageKind::AskYesNoCancel, message); }
int ShowWarningBox(const QString& message) { return Plain(TMessageKind::Warning, message); }
int ShowWarningBox(const TBoxHtml& message) { return Markup(TMessageKind::Warning, message); }
void ShowWarningBox2(const QString& message) { Plain(TMessageKind::Warning2, message); }
void ShowWarningBox2(const TBoxHtml& message) { Markup(TMessageKind::Warning2, message); }
int ShowInfoBox(const QString& message) { return Plain(TMessageKind::Info, message); }
int ShowInfoBox(const TBoxHtml& message) { return Markup(TMessageKind::Info, message); }
void ShowTimedInfoBox(const QString& message) { Plain(TMessageKind::TimedInfo, message); }
void ShowTimedInfoBox(const TBoxHtml& message) { Markup(TMessageKind::TimedInfo, message); }
int ShowErrorBox(const QString& message, const QString& textFile) { return Plain(TMessageKind::Error, message, textFile); }
int ShowErrorBox(const TBoxHtml& message) { return Markup(TMessageKind::Error, message); }
int ShowHtmlMessage(const QString& caption, const QString& text) {
  return MessageBoxService().ShowHtml(caption, TBoxMessage::Plain(text));
}
int ShowHtmlMessage(const QString& caption, const TBoxHtml& text) {
  return MessageBoxService().ShowHtml(caption, TBoxMessage::Markup(text));
}
