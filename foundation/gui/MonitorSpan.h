#pragma once
// Whether the main window spans more than one monitor, from the desktop's
// monitors (the primary one first).

class QWidget;

// Sets MonitorsTotalWidth and DualMonitor (GlobalSettings.h) from the current
// monitors and the main window's client width.
void DetectMultiMonitorSpan(int mainClientWidth);
// The same for `mainWindow`'s client width; a null window clears the flag.
void DetectMultiMonitorSpan(const QWidget* mainWindow);
