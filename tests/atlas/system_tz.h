#pragma once
// The zone rules of the installed tzdata, read once for the whole test program.
#include "atlas/TZ.h"

#include <gtest/gtest.h>

inline TTZ& SystemTz() {
  static TTZ tz = [] {
    TTZ t;
    QString error;
    if (!t.LoadTzSources(&error)) ADD_FAILURE() << error.toStdString();
    return t;
  }();
  return tz;
}
