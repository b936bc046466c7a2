#include "foundation/gui/DisplayCheck.h"

#include <QMessageBox>
#include <QScreen>

namespace {
// Lines are kept as the program has always shown them, trailing blanks included.
QString Lines(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* line : lines)
    out << QString::fromUtf8(line);
  return out.join(QLatin1Char('\n'));
}

TStartupMessage PaletteMessage(bool english) {
  if (english)
    return {QStringLiteral("Graphics card problem!"),
            Lines({"The video card is set to 256 colors (or less). ", "Myrel Astro-requires at least 65000 colors. ",
                   "Please see Windows for more informations. ", "It is impossible to continue."})};
  return {QString::fromUtf8("Problème de carte graphique !"),
          Lines({"La carte vidéo mal configurée sur 256 couleurs (ou moins).",
                 "Myrel-Astro nécessite 65000 couleurs au minimum.", "Veuillez consulter Windows pour plus d'informations. ",
                 "Il est impossible de continuer."})};
}

TStartupMessage ResolutionMessage(bool english) {
  if (english)
    return {QStringLiteral("Insufficient resolution!"),
            Lines({"The graphics resolution is too poor. ",
                   "It is impossible to continue with a minimum display resolution too. The minimum resolution allowed "
                   "is 1024 x 768 pixels. ",
                   "Please see Windows for more information. ", "You can not continue."})};
  return {QString::fromUtf8("Résolution graphique insuffisante !"),
          Lines({"La résolution graphique est insuffisante.",
                 "Il est impossible de poursuivre avec une résolution d'affichage aussi minimale. La résolution "
                 "minimale autorisée est de 1024 x 768 pixels.",
                 "Veuillez consulter Windows pour plus d'informations. ", "Il est impossible continuer."})};
}
}  // namespace

std::vector<TStartupMessage> DisplayCheckMessages(int screenWidth, int colourDepth, bool english) {
  std::vector<TStartupMessage> messages;
  if (colourDepth <= 8)
    messages.push_back(PaletteMessage(english));
  // Only the width counts: 1024 passes whatever the height.
  if (screenWidth < 1024)
    messages.push_back(ResolutionMessage(english));
  return messages;
}

bool CheckDisplay(const QScreen* screen, bool english, const std::function<void(const TStartupMessage&)>& show) {
  if (!screen)
    return true;  // no screen to judge (a headless start); the windows will say more
  const auto messages = DisplayCheckMessages(screen->geometry().width(), screen->depth(), english);
  for (const auto& message : messages)
    show(message);
  return messages.empty();
}

void ShowStartupMessage(const TStartupMessage& message) {
  QMessageBox box(QMessageBox::Critical, message.caption, message.text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("StartupMessage"));
  box.exec();
}
