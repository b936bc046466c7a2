#pragma once
// What the main window asks of the system at start: the physical memory (a small
// machine reads the database in smaller blocks) and whether a printer exists.
#include <cstdint>

// Total physical memory in megabytes (rounded); 0 when the system does not say.
int64_t PhysicalMemoryMB();
// Reads the memory, keeps the database read-ahead size it implies and answers
// whether the machine has less than 2000 MB.
bool CheckPhysicalMemory();
// The read-ahead block size of the database readers: 512 KB up to 2 GB, 1 MB up to
// 4 GB, else 2 MB.
int DatabaseReadAheadBytes();
bool LowMemory();
void SetLowMemory(bool low);
// Whether the system knows at least one printer (without one, printing offers PDF).
bool HasPrinter();
