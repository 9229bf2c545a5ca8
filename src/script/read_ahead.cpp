#include "script/read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "scene/command_table.h"
#include "scene/scene.h"
#include "script/reader.h"
#include "script/syntax.h"
#include "util/utility.h"

namespace {

// --- Physical lines --------------------------------------------------------------------------

// The file's bytes arrive in large blocks and physical lines are cut from them here, which
// saves the stream's locking and copying for every line.
struct LineSource {
  FILE* file;
  size_t pos;  // block[pos, length) is unread
  size_t length;
  bool file_ended;  // the stream said end of file or error
  bool has_nul;     // the block holds a NUL byte, which ends the line it is in early
  char block[65536];
};

// Refills an empty block; 0 when the stream has nothing more.
int refill(LineSource& from) {
  if (from.file_ended) return 0;
  from.pos = 0;
  from.length = std::fread(from.block, 1, sizeof from.block, from.file);
  if (from.length < sizeof from.block) from.file_ended = true;
  from.has_nul = std::memchr(from.block, '\0', from.length) != nullptr;
  return from.length > 0;
}

// Nothing left to read: what a stream's end-of-file flag says after the last byte was taken.
bool source_ended(LineSource& from) { return from.pos == from.length && !refill(from); }

// Reads like fgets: at most size - 1 characters, up to and including a line end, then a
// terminator. Returns the length strlen would give the result, or -1 when nothing was read.
ptrdiff_t read_physical_line(LineSource& from, char* out, size_t size) {
  size_t room = size - 1;
  size_t n = 0;
  bool has_nul = false;
  while (n < room) {
    if (from.pos == from.length && !refill(from)) break;
    has_nul |= from.has_nul;
    size_t span = std::min(from.length - from.pos, room - n);
    const char* start = from.block + from.pos;
    const void* end = std::memchr(start, '\n', span);
    if (end) span = size_t(static_cast<const char*>(end) - start) + 1;
    std::memcpy(out + n, start, span);
    n += span;
    from.pos += span;
    if (end) break;
  }
  if (n == 0) return -1;
  out[n] = '\0';
  return ptrdiff_t(has_nul ? std::strlen(out) : n);
}

// Skips the rest of a physical line that did not fit the buffer.
void skip_rest_of_line(LineSource& from) {
  while (from.pos < from.length || refill(from)) {
    const char* start = from.block + from.pos;
    const void* end = std::memchr(start, '\n', from.length - from.pos);
    if (end) {
      from.pos += size_t(static_cast<const char*>(end) - start) + 1;
      return;
    }
    from.pos = from.length;
  }
}

// --- Slots: lines as cut, then with their commands read ---------------------------------------

// A logical line as cut from the file: this header, then its text and terminator, padded to
// the header's alignment.
struct CutLine {
  uint32_t line_start;
  uint32_t size;        // of the whole record
  StagedLineKind kind;  // plain (which may turn out a command line) or too_long
};

// A logical line as the reader is given it: this header, then its commands.
struct LineRecord {
  char* text;       // the cut line's text when the reader may need it, else null
  BuiltRun* built;  // the objects of a run of command lines, when built ahead
  uint32_t line_start;
  uint32_t command_count;
  int32_t bad_command;
  uint32_t size;  // of the whole record
  StagedLineKind kind;
  uint32_t first_cut;  // of a built run: where its first cut line is in the slot
  uint32_t cut_lines;  // ... and how many lines it has
};

constexpr size_t k_longest_line = reader_line_size - 1;

constexpr size_t round_up(size_t size, size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

// The room a cut line of length characters takes.
constexpr size_t cut_size(size_t length) {
  return round_up(sizeof(CutLine) + length + 1, alignof(CutLine));
}

// The most room the commands of a line of length characters can take: each command takes at
// least two characters of the line ("|" and a letter), each value at least one, and a text at
// most its characters or the " " of an empty field.
constexpr size_t staged_bound(size_t length) {
  size_t commands = length / 2 + 1;
  return sizeof(LineRecord) + commands * (sizeof(StagedCommand) + 2) + 2 * length +
         (length + commands) + alignof(LineRecord);
}

constexpr size_t k_cut_size = 128 * 1024;
constexpr size_t k_staged_size = 1024 * 1024;
static_assert(cut_size(k_longest_line) * 8 < k_cut_size);
static_assert(staged_bound(k_longest_line) * 8 < k_staged_size);
// Runs of command lines are parted by other lines (but for the one a failure to build ends),
// so a slot holds at most this many.
constexpr size_t k_most_runs = k_cut_size / cut_size(0) / 2 + 2;

// A stretch of the file on its way to the reader: the cutter cuts its logical lines, then a
// parser reads their commands and builds the objects of their runs.
struct Slot {
  size_t cut_used;
  size_t bound;             // the staged_bound of the lines cut
  uint32_t physical_lines;  // read from the file when the slot was closed
  bool has_first_line;      // first_line holds the start of the file's first physical line
  char first_line[3];
  bool last;    // the file ended with this slot
  bool failed;  // ... because a read failed
  size_t staged_used;
  size_t built_used;
  alignas(CutLine) unsigned char cut[k_cut_size];
  alignas(LineRecord) unsigned char staged[k_staged_size];
  BuiltRun built[k_most_runs];
};

// --- Cutting logical lines -------------------------------------------------------------------

struct LineCutter {
  LineSource source;
  uint32_t physical_lines;
  uint32_t line_start;  // of the logical line being gathered
  size_t kept;          // its characters gathered from earlier physical lines
  bool done;
  bool failed;
};

// Where the line being cut into slot gathers its text.
char* line_in(Slot& slot) {
  return reinterpret_cast<char*>(slot.cut + slot.cut_used + sizeof(CutLine));
}

void close_line(const LineCutter& cutter, Slot& slot, StagedLineKind kind, size_t length) {
  auto* line = new (slot.cut + slot.cut_used)
      CutLine{cutter.line_start, uint32_t(cut_size(length)), kind};
  slot.cut_used += line->size;
  slot.bound += staged_bound(length);
}

void note_first_line(Slot& slot, const char* chunk) {
  slot.has_first_line = true;
  std::memcpy(slot.first_line, chunk, 2);  // the chunk holds at least one character
  slot.first_line[2] = '\0';
}

void finish(LineCutter& cutter, Slot& slot) {
  if (std::ferror(cutter.source.file)) {
    cutter.failed = true;
  } else if (cutter.kept > 0) {
    close_line(cutter, slot, StagedLineKind::plain, cutter.kept);  // ended inside a continuation
  }
  cutter.done = true;
}

// Reads one physical line and closes the logical line it completes, if any.
void cut_line(LineCutter& cutter, Slot& slot) {
  if (cutter.kept == 0) cutter.line_start = cutter.physical_lines + 1;
  char* chunk = line_in(slot) + cutter.kept;
  ptrdiff_t length = read_physical_line(cutter.source, chunk, reader_line_size - cutter.kept);
  if (length < 0) {
    finish(cutter, slot);
    return;
  }
  if (++cutter.physical_lines == 1) note_first_line(slot, chunk);
  size_t n = size_t(length);
  bool line_ended = (n > 0 && chunk[n - 1] == '\n') || source_ended(cutter.source);
  if (cutter.kept > 0 && !line_ended) {
    skip_rest_of_line(cutter.source);
    close_line(cutter, slot, StagedLineKind::too_long, cutter.kept + n);
    cutter.kept = 0;
    return;
  }
  n = strip_line_end_of(chunk, n);
  if (n > 0 && chunk[n - 1] == '\\') {
    chunk[n - 1] = '\0';
    cutter.kept += n - 1;
    return;
  }
  close_line(cutter, slot, StagedLineKind::plain, cutter.kept + n);
  cutter.kept = 0;
}

// Cuts lines into slot until it has no room for the longest line, or the file ends. A
// logical line never spans two slots.
void fill_slot(LineCutter& cutter, Slot& slot) {
  slot.cut_used = 0;
  slot.bound = 0;
  slot.has_first_line = false;
  while (!cutter.done && slot.cut_used + cut_size(k_longest_line) <= k_cut_size &&
         slot.bound + staged_bound(k_longest_line) <= k_staged_size) {
    cut_line(cutter, slot);
  }
  slot.physical_lines = cutter.physical_lines;
  slot.last = cutter.done;
  slot.failed = cutter.failed;
}

// --- Reading the commands of cut lines -------------------------------------------------------

// A thread reading the commands of slots. Each has a cache line of its own.
struct alignas(64) Parser {
  ParsedCommand command;
  StoreLane* lane;  // where it builds the objects of runs; null: it only reads commands
  CommandBuilder build;
  LinkedList discarded;  // objects built for lines a report may quote, which are staged instead
};

constexpr size_t k_short_values = 8;  // copied one by one

// Copies at most k_short_values values, each on its own so that the compiler makes no library
// call of it.
void copy_short_values(int16_t* to, const int16_t* from, int count) {
#pragma GCC unroll 8
  for (int i = 0; i < int(k_short_values); ++i) {
    if (i < count) to[i] = from[i];
  }
}

// Appends the commands of a command line read from text from commands on; returns their
// size. Sets needs_text when a report may quote the line: a malformed command or a mouse
// region, which is dropped when the region table is full.
size_t stage_commands(ParsedCommand& c, LineRecord& record, const char* text,
                      const char* commands, unsigned char* out, bool* needs_text) {
  unsigned char* start = out;
  const char* pos = commands;
  while (*pos) {
    const char* at = pos;
    int kind = parse_command(at, &c);
    if (kind < 0) {
      if (reports_bad_command(at)) {
        record.bad_command = int32_t(at - text);
        *needs_text = true;
      }
      break;
    }
    if (kind == kind_mouse_area) *needs_text = true;
    size_t text_length = c.has_text ? std::strlen(c.text) : 0;
    new (out)
        StagedCommand{int16_t(kind), int16_t(c.count), uint16_t(at - text), uint16_t(text_length)};
    auto* values = reinterpret_cast<int16_t*>(out + sizeof(StagedCommand));
    // The values were stored one by one just now; a wider copy would wait for those stores.
    if (size_t(c.count) <= k_short_values) {
      copy_short_values(values, c.values, c.count);
    } else {
      std::memcpy(values, c.values, size_t(c.count) * 2);
    }
    char* chars = reinterpret_cast<char*>(values + c.count);
    chars[0] = '\0';
    if (text_length > 0) std::memcpy(chars, c.text, text_length + 1);
    out += staged_size(c.count, text_length);
    ++record.command_count;
    pos = c.next;
  }
  return size_t(out - start);
}

bool is_command_line(const char* text) {
  const char* part = text[0] == '\f' ? text + 1 : text;
  return part[0] == '!' || part[0] == 1 || part[0] == 2;
}

// Where the commands of a command line start, after its introducer.
const char* commands_of(const char* text) { return text + (text[0] == '\f' ? 2 : 1); }

// The record of the command lines staged last that no report can quote, and where its
// commands end.
struct CommandRun {
  LineRecord* record;
  unsigned char* end;
};

// Adds a command line that no report can quote, staged as record, to the run before it, or
// starts a run with it. The reader then takes the commands of many lines in one loop instead
// of one loop a line.
void join_run(Slot& slot, LineRecord* record, size_t commands_size, CommandRun& run) {
  if (!run.record) {
    run = CommandRun{record, reinterpret_cast<unsigned char*>(record + 1) + commands_size};
    slot.staged_used += record->size;
    return;
  }
  run.record->command_count += record->command_count;  // before the move overwrites record
  std::memmove(run.end, record + 1, commands_size);
  run.end += commands_size;
  auto* run_start = reinterpret_cast<unsigned char*>(run.record);
  run.record->size = uint32_t(round_up(size_t(run.end - run_start), alignof(LineRecord)));
  slot.staged_used = size_t(run_start - slot.staged) + run.record->size;
}

// --- Building the objects of command lines ---------------------------------------------------

// A run whose objects are built: its record holds no commands, only where its lines are.
LineRecord* start_built_run(Slot& slot, const CutLine& line, uint32_t offset) {
  auto* record = new (slot.staged + slot.staged_used) LineRecord{};
  record->built = &slot.built[slot.built_used++];
  record->line_start = line.line_start;
  record->bad_command = -1;
  record->size = uint32_t(round_up(sizeof(LineRecord), alignof(LineRecord)));
  record->kind = StagedLineKind::commands;
  record->first_cut = offset;
  *record->built = BuiltRun{};
  record->built->complete = true;
  slot.staged_used += record->size;
  return record;
}

// What a built run was before a line, for taking the line back out of it.
struct RunBefore {
  ListNode* tail;
  FollowedState follow;
  bool sets_head_option;
};

// Takes the objects built for a line back out of its run, onto the parser's discarded ones.
void take_back(Parser& parser, BuiltRun& run, const RunBefore& before) {
  list_move_after(&run.objects, before.tail, &parser.discarded);
  run.follow = before.follow;
  run.sets_head_option = before.sets_head_option;
}

// Reads the commands of a command line and builds their objects into the run, which it starts
// when there is none. False, with the line taken back out of the run, when a report may quote
// the line, which is then staged. Out of memory, the run is ended unfinished (the reader then
// reads its lines itself) and the parser builds no more.
bool build_line(Slot& slot, const CutLine& line, const char* text, uint32_t offset, Parser& parser,
                CommandRun& run) {
  bool starts = !run.record;
  if (starts) run = CommandRun{start_built_run(slot, line, offset), nullptr};
  LineRecord& record = *run.record;
  BuiltRun& built = *record.built;
  RunBefore before{built.objects.tail, built.follow, built.sets_head_option};
  ParsedCommand& c = parser.command;
  uint32_t count = 0;
  bool quotable = false;
  for (const char* pos = commands_of(text); *pos; pos = c.next) {
    int kind = parse_command(pos, &c);
    if (kind < 0) {
      quotable = reports_bad_command(pos);
      break;
    }
    if (kind == kind_mouse_area) {
      quotable = true;
      break;
    }
    ++count;
    if (!parser.build(parser.lane, kind, c, built)) {
      built.complete = false;
      parser.lane = nullptr;
      ++record.cut_lines;
      run = CommandRun{};
      return true;
    }
  }
  if (quotable) {
    take_back(parser, built, before);
    if (starts) {
      slot.staged_used -= record.size;
      --slot.built_used;
    }
    run = CommandRun{};
    return false;
  }
  record.command_count += count;
  ++record.cut_lines;
  return true;
}

// Stages one cut line, at offset in the slot: a command line's objects are built when the
// parser builds, else its commands are read.
void stage_line(Slot& slot, const CutLine& line, char* text, uint32_t offset, Parser& parser,
                CommandRun& run) {
  bool command_line = line.kind == StagedLineKind::plain && is_command_line(text);
  if (command_line && parser.lane && build_line(slot, line, text, offset, parser, run)) return;
  unsigned char* start = slot.staged + slot.staged_used;
  auto* record =
      new (start) LineRecord{nullptr, nullptr, line.line_start, 0, -1, 0, line.kind, 0, 0};
  size_t size = sizeof(LineRecord);
  bool needs_text = true;
  if (command_line) {
    record->kind = StagedLineKind::commands;
    needs_text = false;
    size += stage_commands(parser.command, *record, text, commands_of(text), start + size,
                           &needs_text);
  }
  record->size = uint32_t(round_up(size, alignof(LineRecord)));
  if (!needs_text) {
    join_run(slot, record, size - sizeof(LineRecord), run);
    return;
  }
  record->text = text;
  run = CommandRun{};
  slot.staged_used += record->size;
}

void stage_slot(Slot& slot, Parser& parser) {
  slot.staged_used = 0;
  slot.built_used = 0;
  CommandRun run{};
  for (size_t at = 0; at < slot.cut_used;) {
    auto* line = reinterpret_cast<CutLine*>(slot.cut + at);
    stage_line(slot, *line, reinterpret_cast<char*>(line + 1), uint32_t(at), parser, run);
    at += line->size;
  }
}

// Hands the lines of a built run over one by one, as cut, for the reader to read.
void hand_over_cut_lines(Slot& slot, const LineRecord& record, const LineTaker& taker) {
  size_t at = record.first_cut;
  for (uint32_t i = 0; i < record.cut_lines; ++i) {
    auto* line = reinterpret_cast<CutLine*>(slot.cut + at);
    taker.line(StagedLine{line->line_start, 0, -1, StagedLineKind::plain,
                          reinterpret_cast<char*>(line + 1), nullptr, nullptr});
    at += line->size;
  }
}

void hand_over(Slot& slot, const LineTaker& taker) {
  if (slot.has_first_line) taker.first_line(slot.first_line);
  for (size_t at = 0; at < slot.staged_used;) {
    auto* record = reinterpret_cast<LineRecord*>(slot.staged + at);
    StagedLine line{record->line_start,  record->command_count,
                    record->bad_command, record->kind,
                    record->text,        reinterpret_cast<const StagedCommand*>(record + 1),
                    record->built};
    if (!record->built) {
      taker.line(line);
    } else if (!taker.built_run(line)) {
      hand_over_cut_lines(slot, *record, taker);
    }
    at += record->size;
  }
  taker.physical_lines(slot.physical_lines);
}

// --- Threads ---------------------------------------------------------------------------------

// The slots go round: the cutter fills the next empty one, parsers read the commands of the
// oldest cut ones and build their objects, the reader empties them in file order. Reading
// commands and building costs several times what cutting costs, so several parsers share it.
// The reader must wait for the oldest slot, so on a busy machine one slow parser would soon
// hold every slot up: many slots let the others go on meanwhile.
constexpr int k_slot_count = 32;
constexpr int k_parsers = 4;

// Each kind of thread waits on its own condition, so that a change wakes only those it concerns:
// with every thread woken by every change, a busy machine spent the reading in switches.
struct ReadAhead {
  std::mutex lock;
  std::condition_variable emptied_one;  // the cutter waits for a slot to fill
  std::condition_variable cut_one;      // the parsers wait for a slot to read
  std::condition_variable staged_one;   // the reader waits for its slot
  uint64_t cut;      // slots cut so far
  uint64_t taken;    // slots whose commands are read or being read
  uint64_t emptied;  // slots the reader gave back
  bool all_cut;
  int parsers_started;
  // Whether the slot in each place has its commands read. A place's flag is enough: only the
  // reader waits on it, and it empties the slots in order before the cutter may refill them.
  bool staged[k_slot_count];
  LineCutter cutter;
  Parser parsers[k_parsers];
  Parser own;  // for the slots the reader's thread reads itself; it builds nothing
  Slot slots[k_slot_count];
};

// One per program: reading is not reentrant, and static storage costs no memory until used.
ReadAhead ahead;

Slot& slot_at(uint64_t index) { return ahead.slots[index % k_slot_count]; }

// The cutter's loop, from the slot after the one the reader cut itself.
void cut_slots() {
  for (uint64_t index = 1;; ++index) {
    {
      std::unique_lock<std::mutex> hold(ahead.lock);
      ahead.emptied_one.wait(hold, [index] { return index - ahead.emptied < k_slot_count; });
    }
    Slot& slot = slot_at(index);
    fill_slot(ahead.cutter, slot);
    bool last = slot.last;
    {
      std::lock_guard<std::mutex> hold(ahead.lock);
      ++ahead.cut;
      ahead.all_cut = last;
    }
    if (last) {
      ahead.cut_one.notify_all();  // every parser may stop
    } else {
      ahead.cut_one.notify_one();
    }
    ahead.staged_one.notify_one();
    if (last) return;
  }
}

// Reads the commands of the oldest slot cut and not yet taken, with the lock let go meanwhile.
void stage_next(std::unique_lock<std::mutex>& hold, Parser& parser) {
  uint64_t index = ahead.taken++;
  hold.unlock();
  stage_slot(slot_at(index), parser);
  hold.lock();
  ahead.staged[index % k_slot_count] = true;
  ahead.staged_one.notify_one();
}

void parse_slots(Parser* parser) {
  std::unique_lock<std::mutex> hold(ahead.lock);
  while (true) {
    ahead.cut_one.wait(hold, [] { return ahead.taken < ahead.cut || ahead.all_cut; });
    if (ahead.taken == ahead.cut) return;  // every slot is cut and taken
    stage_next(hold, *parser);
  }
}

int empty_slots(const LineTaker& taker) {
  for (uint64_t index = 0;; ++index) {
    Slot& slot = slot_at(index);
    bool& staged = ahead.staged[index % k_slot_count];
    {
      std::unique_lock<std::mutex> hold(ahead.lock);
      while (!staged) {
        // Without parsers the reader reads the commands itself.
        if (ahead.parsers_started == 0 && ahead.taken < ahead.cut) {
          stage_next(hold, ahead.own);
        } else {
          ahead.staged_one.wait(hold);
        }
      }
    }
    hand_over(slot, taker);
    bool last = slot.last;
    bool failed = slot.failed;
    {
      std::lock_guard<std::mutex> hold(ahead.lock);
      staged = false;
      ++ahead.emptied;
    }
    ahead.emptied_one.notify_one();
    if (last) return failed ? 0 : 1;
  }
}

// Reads the first slot's commands and hands it over, then cuts, reads and hands over again
// to the end: for files that fit one slot, and when no cutter thread can be started.
int read_in_turn(const LineTaker& taker) {
  Slot& slot = ahead.slots[0];
  while (true) {
    stage_slot(slot, ahead.own);
    hand_over(slot, taker);
    if (slot.last) return slot.failed ? 0 : 1;
    fill_slot(ahead.cutter, slot);
  }
}

// Starts the parsers, each with a lane of the store to build on when the taker builds, and
// reads to the end; the lanes are closed once their parsers ended.
int read_with_parsers(const LineTaker& taker) {
  StoreLane* lanes[k_parsers] = {};
  std::thread threads[k_parsers];
  for (int i = 0; i < k_parsers; ++i) {
    if (taker.build) lanes[i] = store_lane_open();
    ahead.parsers[i].lane = lanes[i];
    ahead.parsers[i].build = taker.build;
  }
  ahead.parsers_started = 0;
  try {
    for (int i = 0; i < k_parsers; ++i) {
      threads[i] = std::thread(parse_slots, &ahead.parsers[i]);
      std::lock_guard<std::mutex> hold(ahead.lock);
      ++ahead.parsers_started;
    }
  } catch (const std::system_error&) {
    // The parsers that started read the commands; with none, the reader does.
  }
  int ok = empty_slots(taker);
  for (std::thread& thread : threads) {
    if (thread.joinable()) thread.join();
  }
  for (StoreLane* lane : lanes) store_lane_close(lane);
  for (Parser& parser : ahead.parsers) objects_free(&parser.discarded);
  return ok;
}

}  // namespace

int reports_bad_command(const char* rest) {
  return rest[std::strspn(rest, " \t")] != '\0' && std::strcmp(rest, "|") != 0;
}

int read_ahead(FILE* file, const LineTaker& taker) {
  ahead.own.lane = nullptr;
  ahead.cutter.source = LineSource{};
  ahead.cutter.source.file = file;
  ahead.cutter.physical_lines = 0;
  ahead.cutter.kept = 0;
  ahead.cutter.done = ahead.cutter.failed = false;
  fill_slot(ahead.cutter, ahead.slots[0]);
  if (ahead.slots[0].last) return read_in_turn(taker);
  // More is to come: a cutter and parsers work ahead while this thread empties the slots.
  ahead.cut = 1;
  ahead.taken = 0;
  ahead.emptied = 0;
  ahead.all_cut = false;
  for (bool& staged : ahead.staged) staged = false;
  std::thread cutter;
  try {
    cutter = std::thread(cut_slots);
  } catch (const std::system_error&) {
    return read_in_turn(taker);
  }
  int ok = read_with_parsers(taker);
  cutter.join();
  return ok;
}
