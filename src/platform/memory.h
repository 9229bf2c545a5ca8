#pragma once
// Free memory as the out-of-memory messages report it.

namespace platform {

// Bytes the host could still give the program (its available physical memory).
long free_memory();

}  // namespace platform
