#include "foundation/MessageBoxes.h"

namespace {
std::unique_ptr<TMessageBoxService>& Current() {
  static std::unique_ptr<TMessageBoxService> service = std::make_unique<TRecordingMessageBoxService>();
  return service;
}
}  // namespace

int TRecordingMessageBoxService::Show(TMessageKind kind, const QString& message, const QString& textFile) {
  requests.push_back({kind, message, textFile, {}});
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

int TRecordingMessageBoxService::ShowHtml(const QString& caption, const QString& text) {
  const int result = Show(TMessageKind::HtmlMessage, text, {});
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

int SysWarningBox(const QString& text) { return MessageBoxService().Show(TMessageKind::SysWarning, text, {}); }
int SysQuestionBox(const QString& text) { return MessageBoxService().Show(TMessageKind::SysQuestion, text, {}); }
int SysErrorBox(const QString& text) { return MessageBoxService().Show(TMessageKind::SysError, text, {}); }
int AskYesNo(const QString& message) { return MessageBoxService().Show(TMessageKind::AskYesNo, message, {}); }
int AskYesNoCancel(const QString& message) {
  return MessageBoxService().Show(TMessageKind::AskYesNoCancel, message, {});
}
int ShowWarningBox(const QString& message) { return MessageBoxService().Show(TMessageKind::Warning, message, {}); }
void ShowWarningBox2(const QString& message) { MessageBoxService().Show(TMessageKind::Warning2, message, {}); }
int ShowInfoBox(const QString& message) { return MessageBoxService().Show(TMessageKind::Info, message, {}); }
void ShowTimedInfoBox(const QString& message) { MessageBoxService().Show(TMessageKind::TimedInfo, message, {}); }
int ShowErrorBox(const QString& message, const QString& textFile) {
  return MessageBoxService().Show(TMessageKind::Error, message, textFile);
}
int ShowHtmlMessage(const QString& caption, const QString& text) { return MessageBoxService().ShowHtml(caption, text); }
