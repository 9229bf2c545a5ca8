// canvora [-nmz] [input-file]: the interactive editor.

#include "shell/startup.h"

int main(int argc, char** argv) { return run_editor(argc, argv); }
