#include "scene/search_lists.h"

LinkedList search_lists[directory_kind_count]{};
