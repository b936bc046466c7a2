#pragma once
// What the program sets up around its main window: the data module, the message
// boxes, the calculators and pages the chart computation reaches, the start-up
// initialisation of the settings; and the services the main window gives the
// layers below it (the calculators' dialogs and selected wheel, installed from
// calculators/gui; the chart pictures of the interpretation pages).
#include <QString>

class TMyrel_Astro_2;

// Opens the data module for the edition, installs the graphical message boxes (when
// `graphicalBoxes`), the calculators, their dialogs, the divisional pages and the
// chart analysis, then runs the start-up initialisation. False when the atlas could
// not be opened (the user was told).
bool StartProgram(bool english, bool graphicalBoxes = true);
// Qt's own texts (file, print and colour dialogs) in the edition's language.
void InstallQtTranslations(bool english);

void InstallMainWindowServices(TMyrel_Astro_2& window);
void RemoveMainWindowServices();
