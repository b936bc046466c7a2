#include "foundation/gui/TabSheet.h"

#include <QPainter>
#include <QPaintEvent>

TTabsheet::TTabsheet(QWidget* parent) : QWidget(parent) {}

void TTabsheet::SetColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  update();
}

void TTabsheet::paintEvent(QPaintEvent* event) {
  if (!m_color.isValid()) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(event->rect(), m_color);
}
