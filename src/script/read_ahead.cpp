#include "script/read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "scene/command_table.h"
#include "script/reader.h"
#include "script/syntax.h"
#include "ui/utility.h"

namespace {

// --- Physical lines --------------------------------------------------------------------------

// The file's bytes arrive in large blocks and physical lines are cut from them here, which
// saves the stream's locking and copying for every line.
struct LineSource {
  FILE* file;
  size_t pos;  // block[pos, length) is unread
  size_t length;
  bool file_ended;  // the stream said end of file or error
  char block[65536];
};

// Refills an empty block; 0 when the stream has nothing more.
int refill(LineSource& from) {
  if (from.file_ended) return 0;
  from.pos = 0;
  from.length = std::fread(from.block, 1, sizeof from.block, from.file);
  if (from.length < sizeof from.block) from.file_ended = true;
  return from.length > 0;
}

// Nothing left to read: what a stream's end-of-file flag says after the last byte was taken.
bool source_ended(LineSource& from) { return from.pos == from.length && !refill(from); }

// Reads like fgets: at most size - 1 characters, up to and including a line end, then a
// terminator. Null when nothing was read.
char* read_physical_line(LineSource& from, char* out, size_t size) {
  size_t room = size - 1;
  size_t n = 0;
  while (n < room) {
    if (from.pos == from.length && !refill(from)) break;
    size_t span = std::min(from.length - from.pos, room - n);
    const char* start = from.block + from.pos;
    const void* end = std::memchr(start, '\n', span);
    if (end) span = size_t(static_cast<const char*>(end) - start) + 1;
    std::memcpy(out + n, start, span);
    n += span;
    from.pos += span;
    if (end) break;
  }
  if (n == 0) return nullptr;
  out[n] = '\0';
  return out;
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

// --- Batches of staged lines -----------------------------------------------------------------

// How a staged line is kept in a batch: this header, the commands, then the text and its
// terminator when the reader may need it, the whole padded to the header's alignment.
struct LineRecord {
  uint32_t line_start;
  uint32_t command_count;
  int32_t bad_command;
  uint32_t text_at;  // offset of the text from the record, 0 when it is not kept
  uint32_t size;     // of the whole record
  StagedLineKind kind;
};

constexpr size_t k_batch_size = 256 * 1024;
constexpr int k_batch_count = 4;

// The largest record a logical line can make: each command takes at least two characters of
// the line ("|" and a letter), each value at least one, and a text at most its characters or
// the " " of an empty field.
constexpr size_t k_line_chars = reader_line_size;
constexpr size_t k_most_commands = k_line_chars / 2;
constexpr size_t k_short_values = 8;  // copied one by one
constexpr size_t k_largest_record =
    sizeof(LineRecord) + k_line_chars + 2 + k_most_commands * (sizeof(StagedCommand) + 2) +
    2 * k_line_chars + (k_line_chars + k_most_commands) + alignof(LineRecord);
static_assert(k_largest_record * 4 < k_batch_size);

struct Batch {
  size_t used;
  uint32_t physical_lines;  // read from the file when the batch was closed
  bool has_first_line;      // first_line holds the start of the file's first physical line
  char first_line[3];
  bool last;    // the file ended with this batch
  bool failed;  // ... because a read failed
  alignas(LineRecord) unsigned char bytes[k_batch_size];
};

size_t round_up(size_t size, size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

// --- Cutting logical lines -------------------------------------------------------------------

struct LineCutter {
  LineSource source;
  uint32_t physical_lines;
  uint32_t line_start;  // of the logical line being gathered
  size_t kept;          // its characters gathered from earlier physical lines
  bool done;
  bool failed;
  ParsedCommand command;
  char line[reader_line_size];
};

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
size_t stage_commands(LineCutter& cutter, LineRecord& record, const char* text,
                      const char* commands, unsigned char* out, bool* needs_text) {
  unsigned char* start = out;
  const char* pos = commands;
  while (*pos) {
    const char* at = pos;
    int kind = parse_command(at, &cutter.command);
    if (kind < 0) {
      if (reports_bad_command(at)) {
        record.bad_command = int32_t(at - text);
        *needs_text = true;
      }
      break;
    }
    const ParsedCommand& c = cutter.command;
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

// Stages a logical line; kind is too_long or plain (which may turn out a command line).
void stage_line(LineCutter& cutter, Batch& batch, StagedLineKind kind, const char* text) {
  unsigned char* start = batch.bytes + batch.used;
  auto* record = new (start) LineRecord{cutter.line_start, 0, -1, 0, 0, kind};
  size_t size = sizeof(LineRecord);
  bool needs_text = true;
  if (kind == StagedLineKind::plain && is_command_line(text)) {
    record->kind = StagedLineKind::commands;
    needs_text = false;
    const char* commands = text + (text[0] == '\f' ? 2 : 1);
    size += stage_commands(cutter, *record, text, commands, start + size, &needs_text);
  }
  if (needs_text) {
    size_t length = std::strlen(text);
    record->text_at = uint32_t(size);
    std::memcpy(start + size, text, length + 1);
    size += length + 1;
  }
  record->size = uint32_t(round_up(size, alignof(LineRecord)));
  batch.used += record->size;
}

void note_first_line(Batch& batch, const char* chunk) {
  batch.has_first_line = true;
  std::memcpy(batch.first_line, chunk, 2);  // the chunk holds at least one character
  batch.first_line[2] = '\0';
}

void finish(LineCutter& cutter, Batch& batch) {
  if (std::ferror(cutter.source.file)) {
    cutter.failed = true;
  } else if (cutter.kept > 0) {
    stage_line(cutter, batch, StagedLineKind::plain, cutter.line);  // ended inside a continuation
  }
  cutter.done = true;
}

// Reads one physical line and stages the logical line it completes, if any.
void cut_line(LineCutter& cutter, Batch& batch) {
  if (cutter.kept == 0) cutter.line_start = cutter.physical_lines + 1;
  char* chunk = cutter.line + cutter.kept;
  if (!read_physical_line(cutter.source, chunk, reader_line_size - cutter.kept)) {
    finish(cutter, batch);
    return;
  }
  if (++cutter.physical_lines == 1) note_first_line(batch, chunk);
  size_t n = std::strlen(chunk);
  bool line_ended = (n > 0 && chunk[n - 1] == '\n') || source_ended(cutter.source);
  if (cutter.kept > 0 && !line_ended) {
    skip_rest_of_line(cutter.source);
    stage_line(cutter, batch, StagedLineKind::too_long, cutter.line);
    cutter.kept = 0;
    return;
  }
  n = strip_line_end_of(chunk, n);
  if (n > 0 && chunk[n - 1] == '\\') {
    chunk[n - 1] = '\0';
    cutter.kept += n - 1;
    return;
  }
  cutter.kept = 0;
  stage_line(cutter, batch, StagedLineKind::plain, cutter.line);
}

void fill_batch(LineCutter& cutter, Batch& batch) {
  batch.used = 0;
  batch.has_first_line = false;
  while (!cutter.done && batch.used + k_largest_record <= k_batch_size) cut_line(cutter, batch);
  batch.physical_lines = cutter.physical_lines;
  batch.last = cutter.done;
  batch.failed = cutter.failed;
}

void hand_over(Batch& batch, const LineTaker& taker) {
  if (batch.has_first_line) taker.first_line(batch.first_line);
  for (size_t at = 0; at < batch.used;) {
    unsigned char* start = batch.bytes + at;
    auto* record = reinterpret_cast<LineRecord*>(start);
    char* text = record->text_at ? reinterpret_cast<char*>(start + record->text_at) : nullptr;
    StagedLine line{record->line_start,
                    record->command_count,
                    record->bad_command,
                    record->kind,
                    text,
                    reinterpret_cast<const StagedCommand*>(record + 1)};
    taker.line(line);
    at += record->size;
  }
  taker.physical_lines(batch.physical_lines);
}

// --- Two threads -----------------------------------------------------------------------------

// The batches go round: the helper fills the next empty one while the reader empties the
// oldest filled one.
struct ReadAhead {
  std::mutex lock;
  std::condition_variable changed;
  uint64_t filled;   // batches handed to the reader so far
  uint64_t emptied;  // batches the reader gave back
  LineCutter cutter;
  Batch batches[k_batch_count];
};

// One per program: reading is not reentrant, and static storage costs no memory until used.
ReadAhead ahead;

Batch& batch_at(uint64_t index) { return ahead.batches[index % k_batch_count]; }

// The helper's loop, from the batch after the one the reader filled itself.
void fill_batches() {
  for (uint64_t index = 1;; ++index) {
    {
      std::unique_lock<std::mutex> hold(ahead.lock);
      ahead.changed.wait(hold, [index] { return index - ahead.emptied < k_batch_count; });
    }
    Batch& batch = batch_at(index);
    fill_batch(ahead.cutter, batch);
    bool last = batch.last;
    {
      std::lock_guard<std::mutex> hold(ahead.lock);
      ++ahead.filled;
    }
    ahead.changed.notify_all();
    if (last) return;
  }
}

int empty_batches(const LineTaker& taker) {
  for (uint64_t index = 0;; ++index) {
    {
      std::unique_lock<std::mutex> hold(ahead.lock);
      ahead.changed.wait(hold, [index] { return index < ahead.filled; });
    }
    Batch& batch = batch_at(index);
    hand_over(batch, taker);
    bool last = batch.last;
    bool failed = batch.failed;
    {
      std::lock_guard<std::mutex> hold(ahead.lock);
      ++ahead.emptied;
    }
    ahead.changed.notify_all();
    if (last) return failed ? 0 : 1;
  }
}

// Hands over the filled first batch, then fills and empties it in turn to the end: for files
// that fit one batch, and when no helper thread can be started.
int read_in_turn(const LineTaker& taker) {
  Batch& batch = ahead.batches[0];
  hand_over(batch, taker);
  while (!batch.last) {
    fill_batch(ahead.cutter, batch);
    hand_over(batch, taker);
  }
  return batch.failed ? 0 : 1;
}

}  // namespace

int reports_bad_command(const char* rest) {
  return rest[std::strspn(rest, " \t")] != '\0' && std::strcmp(rest, "|") != 0;
}

int read_ahead(FILE* file, const LineTaker& taker) {
  ahead.cutter.source = LineSource{};
  ahead.cutter.source.file = file;
  ahead.cutter.physical_lines = 0;
  ahead.cutter.kept = 0;
  ahead.cutter.done = ahead.cutter.failed = false;
  fill_batch(ahead.cutter, ahead.batches[0]);
  if (ahead.batches[0].last) return read_in_turn(taker);
  // More is to come: a helper fills the next batches while this thread empties the first.
  ahead.filled = 1;
  ahead.emptied = 0;
  std::thread helper;
  try {
    helper = std::thread(fill_batches);
  } catch (const std::system_error&) {
    return read_in_turn(taker);
  }
  int ok = empty_batches(taker);
  helper.join();
  return ok;
}
