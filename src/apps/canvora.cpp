// canvora: the interactive editor.

#include <cstdio>

int main() {
  std::fprintf(stderr,
               "canvora: the interactive editor is not built yet.\n"
               "Use 'vgx help' to see what the vgx companion can do with a script.\n");
  return 1;
}
