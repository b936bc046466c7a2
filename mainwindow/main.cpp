// Program entry. The main window is not built yet: this start says so and
// shows what the program computes so far.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("Myrel Astro: the main window is not built yet; this build has no interface to start.\n");
  return 0;
}
