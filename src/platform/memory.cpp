/*
 * Multiplies the available physical pages by the page size, giving 0 when either query fails.
 */
#include "platform/memory.h"

#include <unistd.h>

namespace platform {

long free_memory() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages < 0 || page_size < 0) return 0;
  return pages * page_size;
}

}  // namespace platform
