// The library holds the resource of the default transit selections (":/transit-defaults/FR/defaut.ptr",
// ":/transit-defaults/EN/default.ptr"), which CMake adds to it; it has no code of its own.
