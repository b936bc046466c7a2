#pragma once
// The chart-table documents of the "Tables et listes" menu: the aspect, inter-aspect,
// midpoint and distance tables and the midpoint trees, each opened on the current chart
// in a tab of its own.
#include <QString>
#include <QVariantMap>


// Opens the table of `mode` (0 aspects, 1 inter-aspects of two charts the user picks,
// 2 midpoints, 3 distances) titled after `caption`; false when nothing opened.
bool OpenAspectTable(int mode, const QString& caption);
// "Arbre de mi-points": the midpoint trees of the current chart, or its open window.
bool OpenMidPointTrees(const QString& caption);
// "Chaînes planétaires": the chains of rulership of the current chart, or its open window.
bool OpenPlanetaryChains(const QString& caption);
// "Déclinaisons": the declination graph of the current chart, or its open window.
bool OpenDeclinationGraph(const QString& caption);

// The selection of the aspect tables (the cell clicked last): its two points, two
// further arguments (-1 none), whether it is an aspect, and the names of its charts.
struct TTableSelection {
  int SelectedBody1 = -1, SelectedBody2 = -1, SelectionArg3 = -1, SelectionArg4 = -1;
  int SelectedIsAspect = 0;
  QString SelectedChartName1, SelectedChartName2;
};
// The main window's selection of the tables.
TTableSelection& TableSelection();
// Keeps the cell of a table's reading request (a request marked "table"); false for
// any other request.
bool KeepTableSelection(const QVariantMap& request);
