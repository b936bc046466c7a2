#include "foundation/HelpTopics.h"

#include <algorithm>

const std::vector<THelpTopicRow>& HelpTopicTable() {
#define MYREL_HELP_TOPIC_ROW(name, number) {#name, number},
  static const std::vector<THelpTopicRow> rows = {MYREL_HELP_TOPICS(MYREL_HELP_TOPIC_ROW)};
#undef MYREL_HELP_TOPIC_ROW
  return rows;
}

bool IsHelpTopic(int number) {
  const auto& rows = HelpTopicTable();
  return std::any_of(rows.begin(), rows.end(), [number](const THelpTopicRow& r) { return r.number == number; });
}

namespace {
std::function<void(int)>& Handler() {
  static std::function<void(int)> handler;
  return handler;
}
}  // namespace

bool RequestHelpTopic(int topic) {
  if (!Handler()) return false;
  Handler()(topic);
  return true;
}

void InstallHelpTopicHandler(std::function<void(int)> handler) { Handler() = std::move(handler); }
