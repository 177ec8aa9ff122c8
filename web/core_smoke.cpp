// Links every object of ringfall_core into one browser program, so that a symbol the browser build
// lacks fails the build instead of a later page; run under node it also runs the static initialisers.
#include <cstdio>

int main() {
  std::printf("ringfall_core %s: linked for the web\n", RINGFALL_VERSION);
  return 0;
}
