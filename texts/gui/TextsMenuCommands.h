#pragma once
// The texts' commands of the options and help menus that open no chart: the questions
// asked (a document tab), the about box, the import of the texts of the previous version
// and the tips shown again. The frame places their items.
class QString;

// The questions document brought to the front, or opened in a tab of its own on the
// current chart tab's chart (none when the current window is no chart).
void OpenQuestionsDocument();
void ShowAboutBox();
void ImportPreviousTexts();
// Every tip and information box shown again from now on; the user is told.
void ShowTipsAgain();
