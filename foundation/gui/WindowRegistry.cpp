#include "foundation/gui/WindowRegistry.h"

void TWindowRegistry::Register(TWindowRegistration registration) {
  m_registrations.push_back(std::move(registration));
}

const TMenuCommand* TWindowRegistry::MenuCommand(const QString& item) const {
  for (const TWindowRegistration& r : m_registrations)
    for (const TMenuCommand& c : r.MenuCommands)
      if (c.Item == item) return &c;
  return nullptr;
}

bool TWindowRegistry::DispatchMessage(const TMessage& message, bool first) const {
  bool handled = false;
  // Every window that answers the message gets it (a setting that several follow).
  for (const TWindowRegistration& r : m_registrations)
    for (const TMessageRoute& route : r.Messages)
      if (route.Id == message.id && route.First == first && route.Handle && route.Handle(message)) handled = true;
  return handled;
}

bool TWindowRegistry::AnswerMessage(const TMessage& message, qint64& result) const {
  for (const TWindowRegistration& r : m_registrations)
    for (const TMessageRoute& route : r.Messages)
      if (route.Id == message.id && route.Answer) {
        result = route.Answer(message);
        return true;
      }
  return false;
}

const TPageRoute* TWindowRegistry::PageRouteOf(const QString& kindName) const {
  for (const TWindowRegistration& r : m_registrations)
    if (r.PageRoute.Routed && r.Kinds.contains(kindName)) return &r.PageRoute;
  return nullptr;
}

TWindowRegistry& WindowRegistry() {
  static TWindowRegistry registry;
  return registry;
}
