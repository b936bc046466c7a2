#pragma once
// The row of tab buttons that every page of the main window shows: one button per
// open window, written into "tabmenu.htm" of the language folder, which the pages'
// script createTabs() loads. A button opens or closes its window by a page command.
#include <QString>

// Writes "tabmenu.htm" from the template "tabsbuttons.txt" and the open windows.
void BuildTabBarPage();
// The list item of one window's button.
QString TabBarItemHtml(int index, bool current, const QString& label, const QString& title, const QString& open,
                       const QString& close);
// The template is read again at the next build (tests that change the language folder).
void ForgetTabBarTemplate();

class QWebEnginePage;
// Puts the row into every page the browser of a tab shows (the row's script and style
// sheet of the language folder): each page has the same row, which switches and closes
// the windows, whatever its own scripts.
void InstallTabRow(QWebEnginePage* page);
// The script InstallTabRow puts into the pages, for a page already shown.
QString TabRowScript();
