#include "scene/scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "platform/speaker.h"
#include "scene/command_table.h"

LinkedList Scene{};
int scene_modified = 0;

namespace {

int g_allocations_until_failure = -1;  // -1: no failure armed

// Memory held back for telling the user that memory ran out, since the message needs some.
constexpr size_t k_reserve_size = 64 * 1024;
constexpr size_t k_box_line = 60;          // characters a message box shows on its line
void* g_reserve = std::malloc(k_reserve_size);

// Counts one allocation toward an armed failure; true when it is the one to fail.
bool fails_as_armed() {
  if (g_allocations_until_failure < 0) return false;
  return g_allocations_until_failure-- == 0;  // at 0 it fails and disarms
}

// Every block of the list and the store comes from the general allocator through here.
void* allocate(size_t size) {
  if (fails_as_armed()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

// How a failed add tells the user, besides the message.
enum class Beep { error, short_beep, none };

// The words and behaviour that differ between the add routines.
struct AddRules {
  const char* object_word;  // the record itself could not be allocated
  const char* text_word;    // its text
  Beep beep;
  int marks_modified;
};

constexpr AddRules k_drawn{"Graphics Object", "Text Segment", Beep::error, 1};
constexpr AddRules k_read{"Graphics Object", "Text Segment", Beep::short_beep, 0};
constexpr AddRules k_text{"Text Object", "Text Data", Beep::short_beep, 0};
constexpr AddRules k_command{"Graphics Command", "Text Segment", Beep::none, 1};

void sound(Beep beep) {
  if (beep == Beep::error) platform::beep_error();
  if (beep == Beep::short_beep) platform::beep_short();
}

void fail_add(const AddRules& rules, long size, const char* what) {
  sound(rules.beep);
  report_no_memory(size, what);
}

char* copy_text(const char* text) {
  size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(allocate(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

// An array of its own holding count values (zeros when values is null); null when out of
// memory.
int16_t* copy_values(const int16_t* values, int count) {
  size_t size = static_cast<size_t>(count) * sizeof(int16_t);
  auto* copy = static_cast<int16_t*>(allocate(size));
  if (!copy) return nullptr;
  if (values) {
    std::memcpy(copy, values, size);
  } else {
    std::memset(copy, 0, size);
  }
  return copy;
}

// A zeroed record; null when out of memory.
SceneObject* new_record() {
  auto* object = static_cast<SceneObject*>(allocate(sizeof(SceneObject)));
  if (object) *object = SceneObject{};
  return object;
}

// Takes the just-appended tail object out of the Scene again after a failed add.
void drop_tail_object() {
  ListNode* tail = Scene.tail;
  object_free(static_cast<SceneObject*>(tail->payload));
  list_remove(&Scene, tail, 0);
}

// The common add: a new tail object with kind, the count field, a copy of count values (when
// count > 0) and a copy of text (when not null). On failure the Scene is left as it was.
int add_object(int kind, int count_field, int count, const int16_t* values, const char* text,
               const AddRules& rules) {
  SceneObject* object = scene_new_object();
  if (!object) {
    fail_add(rules, 0, rules.object_word);
    return 0;
  }
  if (text) {
    object->text = copy_text(text);
    if (!object->text) {
      drop_tail_object();
      fail_add(rules, static_cast<long>(std::strlen(text) + 1), rules.text_word);
      return 0;
    }
  }
  if (count > 0) {
    object->values = copy_values(values, count);
    if (!object->values) {
      drop_tail_object();
      fail_add(rules, static_cast<long>(count) * 2, "Graphics Values");
      return 0;
    }
  }
  object->kind = static_cast<int16_t>(kind);
  object->count = static_cast<int16_t>(count_field);
  if (rules.marks_modified) scene_modified = 1;
  return 1;
}

SceneObject* object_of(const ListNode* node) {
  return node ? static_cast<SceneObject*>(node->payload) : nullptr;
}

ListNode* step(ListNode* node, SearchDirection direction) {
  return direction == search_forward ? node->next : node->prev;
}

int has_kind(const ListNode* node, int kind) {
  const SceneObject* object = object_of(node);
  return object && object->kind == kind;
}

uint16_t mask_of(const ListNode* node) {
  const SceneObject* object = object_of(node);
  const CommandDef* def = object ? command_def(object->kind) : nullptr;
  return def ? def->attribute_mask : 0;
}

// Links node, carrying payload, before `before`, or after the tail when it is null.
void link_node(LinkedList* list, ListNode* node, void* payload, ListNode* before) {
  ListNode* after = before ? before->prev : list->tail;
  *node = ListNode{before, after, payload};
  if (after) {
    after->next = node;
  } else {
    list->head = node;
  }
  if (before) {
    before->prev = node;
  } else {
    list->tail = node;
  }
  ++list->count;
}

// Takes node out of list without freeing it.
void unlink_node(LinkedList* list, ListNode* node) {
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    list->head = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    list->tail = node->prev;
  }
  --list->count;
}

ListNode* link_new_node(LinkedList* list, void* payload, ListNode* before) {
  ListNode* node = static_cast<ListNode*>(allocate(sizeof(ListNode)));
  if (node) link_node(list, node, payload, before);
  return node;
}

// The node of list that is `wanted`, or null when wanted is not in list.
ListNode* node_in(LinkedList* list, const ListNode* wanted) {
  for (ListNode* node = list->head; node; node = node->next) {
    if (node == wanted) return node;
  }
  return nullptr;
}

// FNV-1a over bytes, for scene_fingerprint.
constexpr uint64_t k_fingerprint_start = 0xcbf29ce484222325ull;
void mix_bytes(uint64_t& hash, const void* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i)
    hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * 0x100000001b3ull;
}

int texts_agree(const char* first, const char* second) {
  if (!first) return 1;
  if (!second) return 0;
  return std::strcmp(first, second) == 0;
}

}  // namespace

void* store_alloc(size_t size) { return allocate(size); }

void store_free(void* block) { std::free(block); }

void store_fail_allocation(int n) { g_allocations_until_failure = n < 0 ? -1 : n; }

void report_no_memory(long size, const char* what) {
  // The message needs memory of its own: the reserve is given back for it and held again after.
  std::free(g_reserve);
  g_reserve = nullptr;
  if (size != 0) {
    // A box shows 60 characters; rather than cut a figure in half, the free memory is left out
    // when the whole text would not fit.
    const long left = static_cast<long>(platform::dos_free_memory());
    char text[128];
    std::snprintf(text, sizeof text, "Not enough Memory for %s.  Wanted %ld (%ld left)", what,
                  size, left);
    if (std::strlen(text) > k_box_line)
      platform::msg_box(322, "Not enough Memory for %s.  Wanted %ld", what, size);
    else
      platform::msg_box(322, "%s", text);
  } else {
    platform::msg_box(321, "Not enough Memory for %s.  %ld bytes free", what,
                      static_cast<long>(platform::dos_free_memory()));
  }
  g_reserve = std::malloc(k_reserve_size);
}

ListNode* list_append(LinkedList* list, void* payload) {
  return link_new_node(list, payload, nullptr);
}

ListNode* list_insert_sorted(LinkedList* list, char* text) {
  ListNode* before = list->head;
  while (before && std::strcmp(static_cast<const char*>(before->payload), text) < 0) {
    before = before->next;
  }
  return link_new_node(list, text, before);
}

int list_remove(LinkedList* list, ListNode* node, int free_payload) {
  if (!list || !node || !list->head) return 0;
  unlink_node(list, node);
  if (free_payload) std::free(node->payload);
  store_free(node);
  return 1;
}

void list_move_before(LinkedList* from, ListNode* node, LinkedList* to, ListNode* before) {
  unlink_node(from, node);
  link_node(to, node, node->payload, before);
}

uint32_t list_clear(LinkedList* list, int free_payload) {
  if (!list) return 0;
  uint32_t freed = 0;
  ListNode* node = list->head;
  while (node) {
    ListNode* next = node->next;
    if (free_payload) std::free(node->payload);
    store_free(node);
    node = next;
    ++freed;
  }
  *list = LinkedList{};
  return freed;
}

uint32_t list_count(const LinkedList* list) {
  if (!list) return 0;
  uint32_t n = 0;
  for (const ListNode* node = list->head; node; node = node->next) ++n;
  return n;
}

ListNode* list_nth(ListNode* first, uint32_t index) {
  ListNode* node = first;
  for (uint32_t i = 0; i < index && node; ++i) node = node->next;
  return node;
}

SceneObject* scene_new_object() {
  SceneObject* object = new_record();
  if (!object) return nullptr;
  if (!list_append(&Scene, object)) {
    store_free(object);
    return nullptr;
  }
  return object;
}

int scene_add(int kind, int count, const int16_t* values) {
  return add_object(kind, count, count, values, nullptr, k_drawn);
}

int scene_add_values(int kind, int count, const int16_t* values) {
  return add_object(kind, count, count, values, nullptr, k_read);
}

int scene_add_text(int kind, const char* text, int count_value) {
  return add_object(kind, count_value, 0, nullptr, text, k_text);
}

int scene_add_command(int kind, int count, const int16_t* values, const char* text) {
  const char* kept = (text && text[0]) ? text : nullptr;
  return add_object(kind, count, count, values, kept, k_command);
}

int scene_add_bare(int kind) { return add_object(kind, 0, 0, nullptr, nullptr, k_read); }

int object_free(SceneObject* object) {
  if (!object) return 0;
  store_free(object->values);
  store_free(object->text);
  store_free(object);
  return 1;
}

void scene_clear() {
  for (ListNode* node = Scene.head; node; node = node->next) {
    object_free(static_cast<SceneObject*>(node->payload));
    node->payload = nullptr;
  }
  list_clear(&Scene, 0);
}

ListNode* find_kind(ListNode* start, int kind, SearchDirection direction) {
  for (ListNode* node = start; node; node = step(node, direction)) {
    if (has_kind(node, kind)) return node;
  }
  return nullptr;
}

ListNode* find_kind(ListNode* start, int kind_a, int kind_b, SearchDirection direction) {
  for (ListNode* node = start; node; node = step(node, direction)) {
    if (has_kind(node, kind_a) || has_kind(node, kind_b)) return node;
  }
  return nullptr;
}

ListNode* find_attribute(ListNode* start, int stop_kind, uint16_t mask, SearchDirection direction) {
  return find_attribute(start, stop_kind, stop_kind, mask, direction);
}

ListNode* find_attribute(ListNode* start, int stop_a, int stop_b, uint16_t mask,
                         SearchDirection direction) {
  for (ListNode* node = start; node; node = step(node, direction)) {
    if (has_kind(node, stop_a) || has_kind(node, stop_b)) return nullptr;
    if (mask_of(node) & mask) return node;
  }
  return nullptr;
}

int object_equal(const ListNode* a, const ListNode* b) {
  if (!a && !b) return 1;
  const SceneObject* first = object_of(a);
  const SceneObject* second = object_of(b);
  if (!first || !second) return 0;
  if (first->kind != second->kind || first->count != second->count) return 0;
  if (!first->values || !second->values) return 0;
  for (int i = 0; i < first->count; ++i) {
    if (first->values[i] != second->values[i]) return 0;
  }
  return texts_agree(first->text, second->text);
}

int object_duplicate(LinkedList* target, const ListNode* node) {
  const SceneObject* source = object_of(node);
  if (!target || !source) return 0;
  SceneObject* copy = new_record();
  if (!copy) return 0;
  copy->kind = source->kind;
  copy->count = source->count;
  int ok = 1;
  if (source->text) {
    copy->text = copy_text(source->text);
    ok = copy->text != nullptr;
  }
  if (ok && source->values && source->count > 0) {
    copy->values = copy_values(source->values, source->count);
    ok = copy->values != nullptr;
  }
  if (ok && link_new_node(target, copy, node_in(target, node))) return 1;
  object_free(copy);
  return 0;
}

uint64_t scene_fingerprint(const LinkedList* list) {
  uint64_t hash = k_fingerprint_start;
  for (const ListNode* node = list ? list->head : nullptr; node; node = node->next) {
    const SceneObject* object = object_of(node);
    if (!object) continue;
    mix_bytes(hash, &object->kind, sizeof object->kind);
    mix_bytes(hash, &object->count, sizeof object->count);
    if (object->values && object->count > 0)
      mix_bytes(hash, object->values, size_t(object->count) * sizeof(int16_t));
    // The text with its terminator, so that "a" + "b" and "ab" differ; no text is a byte that
    // no text holds.
    const uint8_t no_text = 0xFF;
    if (object->text) {
      mix_bytes(hash, object->text, std::strlen(object->text) + 1);
    } else {
      mix_bytes(hash, &no_text, 1);
    }
  }
  return hash;
}

const char* format_grouped(int32_t value) {
  static char buffers[4][26];
  static int next = 0;
  char* out = buffers[next];
  next = (next + 1) % 4;

  char digits[16];
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  int n = std::snprintf(digits, sizeof digits, "%lld", magnitude);
  char* p = out;
  if (value < 0) *p++ = '-';
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) *p++ = ',';
    *p++ = digits[i];
  }
  *p = '\0';
  return out;
}

int is_device_name(const char* path) { return path ? platform::dos_is_device(path) : 0; }

FILE* open_on_search_path(const LinkedList* search, char* file_name, size_t size,
                          const char* mode) {
  if (!search || !file_name) return nullptr;
  for (const ListNode* node = search->head; node; node = node->next) {
    std::string path = std::string(static_cast<const char*>(node->payload)) + file_name;
    if (path.size() + 1 > size) continue;
    FILE* file = platform::dos_fopen(path, mode);
    if (file) {
      std::memcpy(file_name, path.c_str(), path.size() + 1);
      return file;
    }
  }
  return nullptr;
}
