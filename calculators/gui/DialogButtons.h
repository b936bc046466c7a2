#pragma once
// The column of OK, Cancel and Help buttons of the small option dialogs, at the right
// of the form: OK is the default button.

#include <QPushButton>
#include <QString>

#include "foundation/gui/FormChildren.h"

struct TDialogButtons {
  QPushButton* Ok = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* Help = nullptr;
};

// The three buttons named `ok`, `cancel` and `help`, 86 by 25, at x from y 12, 32 apart.
inline TDialogButtons AddDialogButtons(QWidget* form, int x, const char* ok, const char* cancel, const char* help) {
  auto button = [form, x](const char* name, const QString& text, int y) {
    auto* b = NewFormChild<QPushButton>(form, name, x, y, 86, 25);
    b->setText(text);
    return b;
  };
  TDialogButtons b{button(ok, QStringLiteral("OK"), 12), button(cancel, QStringLiteral("Annuler"), 44),
                   button(help, QStringLiteral("&Aide"), 76)};
  b.Ok->setDefault(true);
  return b;
}
