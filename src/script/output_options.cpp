/*
 * Holds the shared setup storage, zeroed before any dynamic initialisation runs.
 */
#include "script/output_options.h"

SetupRecord setup{};
