#pragma once
// The helpers of the Chinese-astrology and life-path pages (kinds 44, 101 to 113 and
// 42), beside their builders in TConstructInfos; and the registration of those builders.
#include <QString>

// The life-path number of a birth date: every digit of the day, month and year added
// up, and the sum's digits added again until one digit is left; the master numbers
// 11 and 22 are kept as they are.
int LifePathNumber(int day, int month, int year);
// The personal year (1..9) in `year` of a person born on that day and month.
int PersonalYearNumber(int day, int month, int year);
// The way back from a sign's page to the pillars.
QString ChinaBackLinkHtml();
// The sign's text with its own back paragraph replaced by that way back, or the way
// back added at its end when it has none.
QString WithChinaBackLink(QString text);

// Registers the builders of kinds 44, 101 to 113 and 42 for the information panel.
void RegisterChinesePages();
