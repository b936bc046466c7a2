#pragma once
// "Calendrier lunaire": the Moon's signs of the current month for the chart shown, each
// day with a light saying how the sign suits the natal Moon, as a document tab; its page
// written from its template "basemooncal.htm".
#include <QString>
#include <vector>

struct TMoonSignEntry;

struct TMoonLight {
  QString Picture;
  QString AltKey;
  QString TitleKey;
};
// The light of a sign's quality (0..8): its picture and the text keys of its alt and title.
TMoonLight MoonLightOfValue(int value);

// The template `page` filled for the month: each entry's cell and mouse handler, the
// title and chart line, the plain days, the empty cells, the chart's name as a script
// string and the sex switch of the script.
QString BuildLunarCalendarPage(QString page, const std::vector<TMoonSignEntry>& entries, int natalMoonSign, int month,
                               int year, const QString& description, const QString& name, bool sexSet);

// The calendar of the current chart tab opened in a document tab.
void Calendrierlunaire1Click();
