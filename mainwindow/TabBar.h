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
