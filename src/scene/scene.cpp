#include "scene/scene.h"

#include <sys/mman.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "platform/dos_files.h"
#include "platform/message_hook.h"
#include "platform/speaker.h"
#include "scene/command_table.h"

LinkedList Scene{};
int scene_modified = 0;

namespace {

int g_allocations_until_failure = -1;  // -1: no failure armed
// Lanes open for helper threads. Only the Scene's thread opens and closes them, before their
// threads start and after they end, so it reads the count without a lock.
int g_open_lanes = 0;

#if defined(__SANITIZE_ADDRESS__)
#define CANVORA_PLAIN_STORE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANVORA_PLAIN_STORE 1
#endif
#endif

#ifndef CANVORA_PLAIN_STORE
// The store pool. A scene holds millions of small blocks (a node, an object, a short value
// array), so they come from size classes of fixed-size blocks instead of the general allocator,
// which costs time and a header per block. Slabs are aligned to their size, so the slab and the
// chunk of any block are found by masking its address; each chunk serves one class and goes
// back to the common chunk stack once its last block is freed, ready for any class; a slab whose
// chunks are all free goes back to the system, so a cleared scene gives its memory back. Blocks
// above the largest class come from the general allocator; the sanitizer builds use it for
// everything, so they still see every misuse.
constexpr size_t k_slab_size = size_t(2) << 20;  // one huge page where the system has them
constexpr size_t k_chunk_size = size_t(16) << 10;
constexpr size_t k_chunks_per_slab = k_slab_size / k_chunk_size;
constexpr size_t k_class_sizes[] = {8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024};
constexpr int k_class_count = int(std::size(k_class_sizes));
constexpr size_t k_largest_class = k_class_sizes[k_class_count - 1];

struct FreeBlock {
  FreeBlock* next;
};

// Sits at the start of each chunk; blocks follow it.
struct Chunk {
  Chunk* next;  // in its class's list of chunks with free blocks, or in the free chunk stack
  Chunk* prev;
  FreeBlock* free_blocks;  // freed blocks of this chunk
  char* fresh;             // first block never handed out
  char* last_block;        // the last place a whole block fits; fresh beyond it: no fresh room
  uint32_t live;           // blocks handed out and not yet freed
  uint32_t block_size;
  int32_t size_class;
};
constexpr size_t k_chunk_header = (sizeof(Chunk) + 15) / 16 * 16;

// One slot of the hash set of slabs.
struct SlabSlot {
  uintptr_t slab;        // address; k_never_used or k_released for a slot without one
  uint32_t free_chunks;  // chunks of the slab on the free chunk stack
};
constexpr uintptr_t k_never_used = 0;
constexpr uintptr_t k_released = 1;  // searches go on past it

// Each class hands out the fresh blocks of one chunk by moving a pointer; the chunk's live
// count and fresh pointer catch up when the run ends or one of the chunk's blocks is freed.
// A chunk in a run is on no list.
struct Run {
  char* next;  // the next block to hand out
  char* end;   // next reaches it when the chunk is used up; both null: no run
  Chunk* chunk;
};

// A thread's own runs. The Scene's thread has one; each helper that builds objects apart from
// the Scene has its own, so the common allocation takes no lock.
struct Lane {
  Run runs[k_class_count];
};

struct Pool {
  Lane own;                       // the Scene's thread's
  Chunk* partial[k_class_count];  // chunks of each class that have a free block
  Chunk* free_chunks;             // chunks serving no class
  SlabSlot* slabs;                // a plain array, so it outlives every static destructor that
  size_t slab_count;              // might still free a block
  size_t slots_used;              // slabs plus released slots; at most half the capacity
  size_t slab_capacity;           // a power of two
};
Pool g_pool{};

// While helper lanes are open their threads share the pool's lists and slab set: every use of
// those then holds the lock.
std::mutex g_pool_lock;

// Holds the pool lock for a scope while helper lanes are open.
class SharedPool {
 public:
  SharedPool() : held_(g_open_lanes > 0) {
    if (held_) g_pool_lock.lock();
  }
  ~SharedPool() {
    if (held_) g_pool_lock.unlock();
  }
  SharedPool(const SharedPool&) = delete;
  SharedPool& operator=(const SharedPool&) = delete;

 private:
  bool held_;
};

Lane& own_lane() { return g_pool.own; }

// The smallest class holding each size, in steps of 8 bytes.
struct ClassTable {
  int8_t by_eighths[k_largest_class / 8 + 1];
};

constexpr ClassTable make_class_table() {
  ClassTable table{};
  int c = 0;
  for (size_t eighths = 0; eighths <= k_largest_class / 8; ++eighths) {
    while (k_class_sizes[c] < eighths * 8) ++c;
    table.by_eighths[eighths] = int8_t(c);
  }
  return table;
}

constexpr ClassTable k_classes = make_class_table();

int class_of(size_t size) { return k_classes.by_eighths[(size + 7) / 8]; }

char* chunk_end(Chunk* chunk) { return reinterpret_cast<char*>(chunk) + k_chunk_size; }

int has_room(const Chunk* chunk) { return chunk->free_blocks || chunk->fresh <= chunk->last_block; }

void link_chunk(Chunk** list, Chunk* chunk) {
  chunk->prev = nullptr;
  chunk->next = *list;
  if (*list) (*list)->prev = chunk;
  *list = chunk;
}

void unlink_chunk(Chunk** list, Chunk* chunk) {
  if (chunk->prev) {
    chunk->prev->next = chunk->next;
  } else {
    *list = chunk->next;
  }
  if (chunk->next) chunk->next->prev = chunk->prev;
}

// Where the search for slab starts in a set of capacity slots.
size_t slab_slot(uintptr_t slab, size_t capacity) {
  uint64_t hash = uint64_t(slab / k_slab_size) * 0x9E3779B97F4A7C15ull;
  return size_t(hash >> 32) & (capacity - 1);
}

void put_slab(SlabSlot* slots, size_t capacity, SlabSlot entry) {
  size_t i = slab_slot(entry.slab, capacity);
  while (slots[i].slab != k_never_used) i = (i + 1) & (capacity - 1);
  slots[i] = entry;
}

// The slot of slab, or null when slab is not one of the pool's.
SlabSlot* find_slab(uintptr_t slab) {
  if (g_pool.slab_capacity == 0) return nullptr;
  size_t mask = g_pool.slab_capacity - 1;
  for (size_t i = slab_slot(slab, g_pool.slab_capacity);; i = (i + 1) & mask) {
    if (g_pool.slabs[i].slab == slab) return &g_pool.slabs[i];
    if (g_pool.slabs[i].slab == k_never_used) return nullptr;
  }
}

uintptr_t slab_of(const void* p) {
  return reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(k_slab_size) - 1);
}

// Makes room in the slab set for one more, dropping released slots. 0 when out of memory.
int reserve_slab_slot() {
  if (2 * (g_pool.slots_used + 1) <= g_pool.slab_capacity) return 1;
  size_t capacity = 64;
  while (capacity < 4 * (g_pool.slab_count + 1)) capacity *= 2;
  auto* slots = static_cast<SlabSlot*>(std::calloc(capacity, sizeof(SlabSlot)));
  if (!slots) return 0;
  for (size_t i = 0; i < g_pool.slab_capacity; ++i) {
    if (g_pool.slabs[i].slab > k_released) put_slab(slots, capacity, g_pool.slabs[i]);
  }
  std::free(g_pool.slabs);
  g_pool.slabs = slots;
  g_pool.slab_capacity = capacity;
  g_pool.slots_used = g_pool.slab_count;
  return 1;
}

Chunk* chunk_at(uintptr_t slab, size_t index) {
  return reinterpret_cast<Chunk*>(slab + index * k_chunk_size);
}

// Bytes of the slabs the store has from the system; helper threads make slabs too.
std::atomic<size_t> g_slab_bytes{0};

// A slab straight from the system: twice its size is mapped and the unaligned ends given back,
// so that it takes no more address space than its own size.
void* system_slab() {
  void* mapped =
      mmap(nullptr, 2 * k_slab_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t slab = (start + k_slab_size - 1) & ~(uintptr_t(k_slab_size) - 1);
  if (slab > start) munmap(mapped, slab - start);
  size_t tail = start + 2 * k_slab_size - (slab + k_slab_size);
  if (tail > 0) munmap(reinterpret_cast<void*>(slab + k_slab_size), tail);
#ifdef MADV_HUGEPAGE
  // A large scene fills its slabs one after another: one fault per slab instead of per page.
  madvise(reinterpret_cast<void*>(slab), k_slab_size, MADV_HUGEPAGE);
#endif
  g_slab_bytes += k_slab_size;
  return reinterpret_cast<void*>(slab);
}

// Slabs made ready ahead of need. The system clears every fresh page, which costs about as
// much as reading the commands that fill it, so once a scene grows large three helper threads
// allocate and touch the next few slabs and the reading thread only takes them.
constexpr int k_ready_slabs = 8;
constexpr int k_reserve_helpers = 3;
constexpr size_t k_slabs_before_helpers = 16;  // small scenes never start them

struct SlabReserve {
  std::mutex lock;
  std::condition_variable taken;
  void* ready[k_ready_slabs];
  int count;
  int coming;  // slabs the helpers are making
};
SlabReserve* g_reserve = nullptr;  // made with the helpers, which run until the program ends

void fill_reserve() {
  constexpr size_t k_page = 4096;
  SlabReserve& reserve = *g_reserve;
  while (true) {
    {
      std::unique_lock<std::mutex> hold(reserve.lock);
      reserve.taken.wait(hold, [&] { return reserve.count + reserve.coming < k_ready_slabs; });
      ++reserve.coming;
    }
    void* slab = system_slab();
    if (slab) {
      auto* bytes = static_cast<volatile char*>(slab);
      for (size_t offset = 0; offset < k_slab_size; offset += k_page) bytes[offset] = 0;
    }
    std::lock_guard<std::mutex> hold(reserve.lock);
    --reserve.coming;
    if (!slab) return;  // the reading thread then makes its own, and reports the failure
    reserve.ready[reserve.count++] = slab;
  }
}

void start_reserve() {
  g_reserve = new (std::nothrow) SlabReserve{};
  if (!g_reserve) return;
  try {
    for (int i = 0; i < k_reserve_helpers; ++i) std::thread(fill_reserve).detach();
  } catch (const std::system_error&) {
    // With fewer helpers more slabs are made on demand, as for small scenes.
  }
}

// A slab from the reserve when one is ready, else a new one.
void* take_slab() {
  if (!g_reserve) {
    if (g_pool.slab_count < k_slabs_before_helpers) return system_slab();
    start_reserve();
    if (!g_reserve) return system_slab();
  }
  void* slab = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_reserve->lock);
    if (g_reserve->count > 0) slab = g_reserve->ready[--g_reserve->count];
  }
  g_reserve->taken.notify_one();
  return slab ? slab : system_slab();
}

// Cuts a new slab into chunks on the free chunk stack. 0 when the system has no memory.
int add_slab() {
  if (!reserve_slab_slot()) return 0;
  void* slab = take_slab();
  if (!slab) return 0;
  auto address = reinterpret_cast<uintptr_t>(slab);
  put_slab(g_pool.slabs, g_pool.slab_capacity, SlabSlot{address, uint32_t(k_chunks_per_slab)});
  ++g_pool.slab_count;
  ++g_pool.slots_used;
  for (size_t i = 0; i < k_chunks_per_slab; ++i) {
    link_chunk(&g_pool.free_chunks, chunk_at(address, i));
  }
  return 1;
}

// Gives a slab whose chunks are all on the free chunk stack back to the system.
void release_slab(SlabSlot* slot) {
  for (size_t i = 0; i < k_chunks_per_slab; ++i) {
    unlink_chunk(&g_pool.free_chunks, chunk_at(slot->slab, i));
  }
  munmap(reinterpret_cast<void*>(slot->slab), k_slab_size);
  g_slab_bytes -= k_slab_size;
  *slot = SlabSlot{k_released, 0};
  --g_pool.slab_count;
}

Chunk* new_chunk(int size_class) {
  if (!g_pool.free_chunks && !add_slab()) return nullptr;
  Chunk* chunk = g_pool.free_chunks;
  unlink_chunk(&g_pool.free_chunks, chunk);
  --find_slab(slab_of(chunk))->free_chunks;
  uint32_t block_size = uint32_t(k_class_sizes[size_class]);
  chunk->next = chunk->prev = nullptr;
  chunk->free_blocks = nullptr;
  chunk->fresh = reinterpret_cast<char*>(chunk) + k_chunk_header;
  chunk->last_block = chunk_end(chunk) - block_size;
  chunk->live = 0;
  chunk->block_size = block_size;
  chunk->size_class = size_class;
  return chunk;
}

// Brings a run's chunk up to date with the blocks the run handed out.
void catch_up(Run& run) {
  Chunk* chunk = run.chunk;
  chunk->live += uint32_t(size_t(run.next - chunk->fresh) / chunk->block_size);
  chunk->fresh = run.next;
}

// Ends a used-up run; its chunk goes on the class's list when freed blocks are left in it.
void end_run(Run& run) {
  if (!run.chunk) return;
  catch_up(run);
  if (has_room(run.chunk)) link_chunk(&g_pool.partial[run.chunk->size_class], run.chunk);
  run = Run{};
}

void start_run(Run& run, Chunk* chunk) {
  size_t blocks = size_t(chunk_end(chunk) - chunk->fresh) / chunk->block_size;
  run = Run{chunk->fresh, chunk->fresh + blocks * chunk->block_size, chunk};
}

// A block of a chunk on the class's list: a freed one, else a fresh one.
void* take_block(Chunk* chunk) {
  void* block;
  if (chunk->free_blocks) {
    block = chunk->free_blocks;
    chunk->free_blocks = chunk->free_blocks->next;
  } else {
    block = chunk->fresh;
    chunk->fresh += chunk->block_size;
  }
  ++chunk->live;
  if (!has_room(chunk)) unlink_chunk(&g_pool.partial[chunk->size_class], chunk);
  return block;
}

// The class's run is used up: freed blocks are reused first, else a new chunk starts a run.
[[gnu::noinline]] void* alloc_after_run(Lane& lane, int size_class) {
  SharedPool hold;
  Run& run = lane.runs[size_class];
  end_run(run);
  if (Chunk* chunk = g_pool.partial[size_class]) return take_block(chunk);
  Chunk* chunk = new_chunk(size_class);
  if (!chunk) return nullptr;
  start_run(run, chunk);
  void* block = run.next;
  run.next += chunk->block_size;
  return block;
}

// Every block handed out passes here, so the common case stays a few instructions.
inline void* pool_alloc(Lane& lane, size_t size) {
  int size_class = class_of(size);
  Run& run = lane.runs[size_class];
  if (run.next == run.end) return alloc_after_run(lane, size_class);
  void* block = run.next;
  run.next += k_class_sizes[size_class];
  // The run's memory was cleared long ago, elsewhere; a prefetch never faults, even past the slab.
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(run.next) + 512), 1);
  return block;
}

// Only the Scene's thread frees, and never a block of a lane still open.
void pool_free(SlabSlot* slot, Chunk* chunk, void* block) {
  int size_class = chunk->size_class;
  Run& run = own_lane().runs[size_class];
  bool in_run = run.chunk == chunk;
  if (in_run) {
    catch_up(run);
  } else if (!has_room(chunk)) {
    link_chunk(&g_pool.partial[size_class], chunk);
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = chunk->free_blocks;
  chunk->free_blocks = freed;
  if (--chunk->live > 0) return;
  if (in_run) {
    run = Run{};
  } else {
    unlink_chunk(&g_pool.partial[size_class], chunk);
  }
  link_chunk(&g_pool.free_chunks, chunk);
  if (++slot->free_chunks == k_chunks_per_slab) release_slab(slot);
}

inline void* system_alloc(Lane& lane, size_t size) {
  return size <= k_largest_class ? pool_alloc(lane, size) : std::malloc(size);
}

void system_free(void* block) {
  SharedPool hold;
  SlabSlot* slot = find_slab(slab_of(block));
  if (!slot) {
    std::free(block);
    return;
  }
  auto address = reinterpret_cast<uintptr_t>(block);
  pool_free(slot, reinterpret_cast<Chunk*>(address & ~(uintptr_t(k_chunk_size) - 1)), block);
}

// Hands the blocks a lane's runs have left to the pool.
void close_lane(Lane& lane) {
  SharedPool hold;
  for (Run& run : lane.runs) end_run(run);
}
#else
struct Lane {};
Lane g_plain_lane;

Lane& own_lane() { return g_plain_lane; }

void* system_alloc(Lane&, size_t size) { return std::malloc(size); }

void system_free(void* block) { std::free(block); }

void close_lane(Lane&) {}
#endif

// Counts one allocation toward an armed failure; true when it is the one to fail.
inline bool fails_as_armed() {
  if (g_allocations_until_failure < 0) return false;
  return g_allocations_until_failure-- == 0;  // at 0 it fails and disarms
}

// A block of a lane; an armed failure does not count it.
inline void* allocate_in(Lane& lane, size_t size) {
  return system_alloc(lane, size == 0 ? 1 : size);
}

// store_alloc, kept inline for the store's own many small blocks.
inline void* allocate(size_t size) {
  if (fails_as_armed()) return nullptr;
  return allocate_in(own_lane(), size);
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

char* place_text(void* block, const char* text, size_t size) {
  if (block) std::memcpy(block, text, size);
  return static_cast<char*>(block);
}

char* copy_text(const char* text) {
  size_t size = std::strlen(text) + 1;
  return place_text(allocate(size), text, size);
}

// Where a record made by new_record keeps its values.
int16_t* values_of_record(SceneObject* object) { return reinterpret_cast<int16_t*>(object + 1); }

// A record with room for count values after it: one block instead of two for each object.
size_t record_size(int count) {
  return sizeof(SceneObject) + (count > 0 ? size_t(count) * sizeof(int16_t) : 0);
}

SceneObject* zeroed_record(void* block) {
  auto* object = static_cast<SceneObject*>(block);
  if (object) *object = SceneObject{};
  return object;
}

// A zeroed record with room for count values; null when out of memory.
SceneObject* new_record(int count) { return zeroed_record(allocate(record_size(count))); }

// Copies count values (zeros when values is null) into the record's own room for them.
inline int16_t* place_values(SceneObject* object, const int16_t* values, int count) {
  int16_t* copy = values_of_record(object);
  size_t size = static_cast<size_t>(count) * sizeof(int16_t);
  if (!values) {
    std::memset(copy, 0, size);
  } else if (count == 1) {
    copy[0] = values[0];
  } else if (count <= 4) {
    // Most objects have a few values: two fixed-size copies, overlapping for three, cost less
    // than the library call.
    std::memcpy(copy, values, 4);
    std::memcpy(copy + count - 2, values + count - 2, 4);
  } else {
    std::memcpy(copy, values, size);
  }
  return copy;
}

// As place_values. The room was allocated with the record, but the values still count as an
// allocation of their own, so a failure armed for them is reported as theirs.
inline int16_t* copy_values(SceneObject* object, const int16_t* values, int count) {
  if (fails_as_armed()) return nullptr;
  return place_values(object, values, count);
}

// A new record with room for count values, appended to the Scene; null when out of memory.
SceneObject* append_record(int count) {
  SceneObject* object = new_record(count);
  if (!object) return nullptr;
  if (!list_append(&Scene, object)) {
    store_free(object);
    return nullptr;
  }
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
  SceneObject* object = append_record(count);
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
    object->values = copy_values(object, values, count);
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

int texts_agree(const char* first, const char* second) {
  if (!first) return 1;
  if (!second) return 0;
  return std::strcmp(first, second) == 0;
}

}  // namespace

void* store_alloc(size_t size) { return allocate(size); }

void store_free(void* block) {
  if (block) system_free(block);
}

void store_fail_allocation(int n) { g_allocations_until_failure = n < 0 ? -1 : n; }

#ifndef CANVORA_PLAIN_STORE
size_t store_slab_bytes() { return g_slab_bytes; }
#else
size_t store_slab_bytes() { return 0; }
#endif

void report_no_memory(long size, const char* what) {
  if (size != 0) {
    platform::msg_box(322, "Not enough Memory for %s.  Wanted %ld (%ld left)", what, size,
                      static_cast<long>(platform::dos_free_memory()));
  } else {
    platform::msg_box(321, "Not enough Memory for %s.  %ld bytes free", what,
                      static_cast<long>(platform::dos_free_memory()));
  }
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
  if (free_payload) std::free(node->payload);
  store_free(node);
  return 1;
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

void list_splice(LinkedList* to, LinkedList* from) {
  if (!from->head) return;
  from->head->prev = to->tail;
  if (to->tail) {
    to->tail->next = from->head;
  } else {
    to->head = from->head;
  }
  to->tail = from->tail;
  to->count += from->count;
  *from = LinkedList{};
}

void list_move_after(LinkedList* from, ListNode* last_kept, LinkedList* to) {
  LinkedList moved{0, last_kept ? last_kept->next : from->head, from->tail};
  if (!moved.head) return;
  for (ListNode* node = moved.head; node; node = node->next) ++moved.count;
  moved.head->prev = nullptr;
  if (last_kept) {
    last_kept->next = nullptr;
  } else {
    from->head = nullptr;
  }
  from->tail = last_kept;
  from->count -= moved.count;
  list_splice(to, &moved);
}

SceneObject* scene_new_object() { return append_record(0); }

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
  if (object->values != values_of_record(object)) store_free(object->values);
  store_free(object->text);
  store_free(object);
  return 1;
}

void objects_free(LinkedList* list) {
  for (ListNode* node = list->head; node; node = node->next) {
    object_free(static_cast<SceneObject*>(node->payload));
    node->payload = nullptr;
  }
  list_clear(list, 0);
}

void scene_clear() { objects_free(&Scene); }

struct StoreLane {
  Lane lane;
};

StoreLane* store_lane_open() {
  if (g_allocations_until_failure >= 0) return nullptr;
  auto* lane = new (std::nothrow) StoreLane{};
  if (lane) ++g_open_lanes;
  return lane;
}

void store_lane_close(StoreLane* lane) {
  if (!lane) return;
  close_lane(lane->lane);
  --g_open_lanes;
  delete lane;
}

int lane_add_object(StoreLane* lane, LinkedList* batch, int kind, int count_field, int count,
                    const int16_t* values, const char* text) {
  // Each block is linked in as soon as it exists, so that a failure leaves nothing unreachable.
  auto* node = static_cast<ListNode*>(allocate_in(lane->lane, sizeof(ListNode)));
  if (!node) return 0;
  link_node(batch, node, nullptr, nullptr);
  SceneObject* object = zeroed_record(allocate_in(lane->lane, record_size(count)));
  if (!object) return 0;
  node->payload = object;
  object->kind = static_cast<int16_t>(kind);
  object->count = static_cast<int16_t>(count_field);
  if (count > 0) object->values = place_values(object, values, count);
  if (!text) return 1;
  size_t size = std::strlen(text) + 1;
  object->text = place_text(allocate_in(lane->lane, size), text, size);
  return object->text != nullptr;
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
  SceneObject* copy = new_record(source->values ? source->count : 0);
  if (!copy) return 0;
  copy->kind = source->kind;
  copy->count = source->count;
  int ok = 1;
  if (source->text) {
    copy->text = copy_text(source->text);
    ok = copy->text != nullptr;
  }
  if (ok && source->values && source->count > 0) {
    copy->values = copy_values(copy, source->values, source->count);
    ok = copy->values != nullptr;
  }
  if (ok && link_new_node(target, copy, node_in(target, node))) return 1;
  object_free(copy);
  return 0;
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
