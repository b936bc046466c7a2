#pragma once
// The display a new start refuses: a palette display (256 colours or fewer) or
// a screen narrower than 1024 pixels. The messages are shown before the
// database is open, so they are the program's own French and English texts.

#include <QString>
#include <functional>
#include <vector>

class QScreen;

struct TStartupMessage {
  QString caption;
  QString text;
  bool operator==(const TStartupMessage&) const = default;
};

// The messages for a display of that width and colour depth (bits per pixel),
// colour one first; empty when the program may run.
std::vector<TStartupMessage> DisplayCheckMessages(int screenWidth, int colourDepth, bool english);

// Shows the messages for `screen` through `show` and answers whether the
// program may run.
bool CheckDisplay(const QScreen* screen, bool english,
                  const std::function<void(const TStartupMessage&)>& show);

// A system box with the error icon and no owner window.
void ShowStartupMessage(const TStartupMessage& message);
