#pragma once
// A page of a tab control that paints its background in a colour of its own (the
// help window's tabs, the pages of the options dialogs). Without a colour the page
// paints as any other page of the style.
#include <QColor>
#include <QWidget>

class TTabsheet : public QWidget {
  Q_OBJECT
public:
  explicit TTabsheet(QWidget* parent = nullptr);

  // The colour the page's background is filled with; an invalid colour gives the
  // style's own painting back. The page is painted again only when the colour changes.
  void SetColor(const QColor& color);
  QColor Color() const { return m_color; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor m_color;  // invalid: the style's button face
};
