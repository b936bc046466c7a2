#include "mainwindow/ProgramRun.h"
