#pragma once
// The synastry documents of two open charts, each in a document tab: the synastry
// analysis pages ("De la synastrie"), the quick comparison table ("Comparatif rapide")
// and the compatibility report ("Analyse de la synastrie"). With fewer than two open
// charts each gives the two-chart warning (_6257); a cancelled choice ends it quietly.
#include <QString>

void Analysedelasynastrie1Click();
// `caption`: the menu item's caption, without "&".
void Tableaudecomparaison1Click(const QString& caption);
void Tableaudescompatibilites1Click(const QString& caption);
