#pragma once
// A child widget of a form as the form lays it out: named as the form names it (the
// table `dialogs` translates children by name) and placed at its position and size.

#include <QString>
#include <QWidget>

template <class Widget>
Widget* NewFormChild(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* child = new Widget(parent);
  child->setObjectName(QString::fromLatin1(name));
  child->setGeometry(left, top, width, height);
  return child;
}
