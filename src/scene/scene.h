#pragma once
// The scene: the one ordered list of SceneObjects that holds the picture, the generic doubly
// linked list that carries it (also used for pick lists and directory lists), the store that
// creates, frees, searches and compares objects, and three small utilities of the same module.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// One command of the script. The object owns its values array and its text, each a block of its
// own from store_alloc, so an editor may replace either.
struct SceneObject {
  int16_t kind;     // row of CommandDefTable, 0-59
  int16_t count;    // number of values; -1 for a "T" text object
  int16_t* values;  // count values; null when count is 0 or -1
  char* text;       // NUL-terminated; null when the command has no text (not the same as "")
};

struct ListNode {
  ListNode* next;  // toward the tail; null at the tail
  ListNode* prev;  // toward the head; null at the head
  void* payload;   // a SceneObject in the Scene, a string in sorted lists
};

// Zeroed when empty. head and tail are both null or both set.
struct LinkedList {
  uint32_t count;
  ListNode* head;
  ListNode* tail;
};

// The picture, in replay order; tools append at the tail.
extern LinkedList Scene;
// Set by every edit that adds or changes an object; cleared by a load, New Scene and the undo
// of the last object. Decides whether "Save file before ..." is asked.
extern int scene_modified;

// --- Allocation -------------------------------------------------------------------------------

// Every allocation of the list and the store goes through here, to the general allocator; null
// when it fails.
void* store_alloc(size_t size);
// Gives back a block of store_alloc (null is ignored).
void store_free(void* block);
// Makes the allocation `n` allocations from now fail (0: the next one); -1 disarms. For tests.
void store_fail_allocation(int n);

// Reports a failed allocation of `size` bytes (0: the record itself) for `what`: topic 322 "Not
// enough Memory for %s.  Wanted %ld (%ld left)", or topic 321 "... %s.  %ld bytes free".
void report_no_memory(long size, const char* what);

// --- Generic list ----------------------------------------------------------------------------

// Links a new node carrying payload after the tail. Null (and no change) when out of memory.
ListNode* list_append(LinkedList* list, void* payload);
// Inserts before the first node whose string payload compares >= text (bytewise). Null on
// failure.
ListNode* list_insert_sorted(LinkedList* list, char* text);
// Unlinks and frees node (and its payload when free_payload). 0 when list, node or head is null.
int list_remove(LinkedList* list, ListNode* node, int free_payload);
// Unlinks node from `from` and links it into `to` immediately before `before` (a node of `to`;
// null: after the tail). Allocates nothing.
void list_move_before(LinkedList* from, ListNode* node, LinkedList* to, ListNode* before);
// Frees every node (and payload when free_payload) and zeroes the header; returns nodes freed.
uint32_t list_clear(LinkedList* list, int free_payload);
// Nodes reachable from head; 0 for a null or empty list.
uint32_t list_count(const LinkedList* list);
// The node index steps after first, or null when the list ends first.
ListNode* list_nth(ListNode* first, uint32_t index);

// --- Scene store -----------------------------------------------------------------------------

// A zeroed object appended to the Scene; null when out of memory (nothing reported).
SceneObject* scene_new_object();
// Adds a drawn object (tools, editors): marks the scene modified; beep_error on failure.
int scene_add(int kind, int count, const int16_t* values);
// Adds an object read from a file; beep_short on failure.
int scene_add_values(int kind, int count, const int16_t* values);
// Adds a text object with `count_value` in its count field and no values; beep_short on failure.
int scene_add_text(int kind, const char* text, int count_value);
// Adds a command with values and text (null or "" keeps no text): marks the scene modified;
// reports failures without a beep.
int scene_add_command(int kind, int count, const int16_t* values, const char* text);
// Adds a command without values; beep_short on failure.
int scene_add_bare(int kind);
// Frees the values, the text and the record. 0 for null.
int object_free(SceneObject* object);
// Frees every object of the Scene and zeroes it. Leaves scene_modified alone.
void scene_clear();

// --- Searches and comparisons ----------------------------------------------------------------

enum SearchDirection { search_forward, search_backward };

// First node from start (inclusive) whose object has kind; null at the end of the list.
ListNode* find_kind(ListNode* start, int kind, SearchDirection direction);
// First node from start whose object has kind_a or kind_b.
ListNode* find_kind(ListNode* start, int kind_a, int kind_b, SearchDirection direction);
// First node from start whose kind's attribute mask shares a bit with mask; null at the end or
// at the first object of stop_kind (tested before the mask).
ListNode* find_attribute(ListNode* start, int stop_kind, uint16_t mask, SearchDirection direction);
// As above, stopping at either stop kind.
ListNode* find_attribute(ListNode* start, int stop_a, int stop_b, uint16_t mask,
                         SearchDirection direction);

// 1 when both are null or both objects have the same kind, count and values (objects without
// values never match) and the texts agree: equal when both have one, any second text when the
// first has none, different when only the first has one.
int object_equal(const ListNode* a, const ListNode* b);
// Puts a deep copy of node's object into target: immediately before node when node is in
// target (the editors' Duplicate), else at its tail (a staging list). 0 (nothing kept) when out
// of memory.
int object_duplicate(LinkedList* target, const ListNode* node);
// A 64-bit summary of list's objects in order (kind, count, values, text): lists holding equal
// objects give equal values, and any edit all but surely changes it. Tells whether the Scene
// changed since it was last looked at, whichever routine changed it.
uint64_t scene_fingerprint(const LinkedList* list);

// --- Utilities -------------------------------------------------------------------------------

// value in decimal with "," between groups of three digits. The text lives in one of four
// rotating buffers, so up to four results can be used at once.
const char* format_grouped(int32_t value);
// 1 when the base name of path (no directory, no extension, upper-cased) is a character device
// (CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3, CLOCK$); 0 otherwise.
int is_device_name(const char* path);
// Tries directory + file_name for each directory string of search (each ends in a separator),
// in list order, opening with mode (DOS path rules). On the first success the full path is
// copied back into file_name (size bytes; a path that would not fit is skipped) and the open
// file returned; null when no directory holds the file.
FILE* open_on_search_path(const LinkedList* search, char* file_name, size_t size, const char* mode);
