#pragma once
// The interpretation pages as the main window's chart-page services: the
// interpretation writers of texts/ build the page of a chart; the chart picture
// is drawn by the wheel renderer.
void InstallTextPageServices();
