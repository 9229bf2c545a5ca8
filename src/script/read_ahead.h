#pragma once
// Reading a script ahead of the reader: cutting the file into logical lines (physical lines
// read into the room left, continuations joined, lines that outgrow the buffer dropped),
// reading the commands of command lines and building the objects of the runs of command lines
// that no report can quote. That part of reading depends only on the file's bytes, so helper
// threads do it (one cuts lines, others read commands and build) while the reader, on its own
// thread, takes what was read in file order.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "script/syntax.h"

enum class StagedLineKind : uint8_t {
  commands,  // "!" (or Ctrl-A, Ctrl-B) after an optional form feed; commands were read
  plain,     // anything else: the reader reads it itself
  too_long,  // outgrew the buffer through continuations; the text is what was gathered
};

struct StagedCommand;
struct BuiltRun;
struct StoreLane;

// One logical line read ahead, as the reader is given it; consecutive command lines that no
// report can quote come as one, with the commands of all.
struct StagedLine {
  uint32_t line_start;     // physical line where it (the first of them) began, from 1
  uint32_t command_count;  // commands read from it
  int32_t bad_command;     // offset in text of a malformed command to report, or -1
  StagedLineKind kind;
  // The whole logical line, terminated, which the reader may change. Null for a command line
  // that no report can quote (no malformed command, no mouse region).
  char* text;
  const StagedCommand* commands;  // the first of command_count
  // For a run of command lines that no report can quote: their objects, built ahead when a
  // helper could (the run then comes without commands). Null when the reader makes them.
  BuiltRun* built;
};

// One command read ahead. In memory it is followed by its count values and its text with a
// terminator (empty when the command has none).
struct StagedCommand {
  int16_t kind;
  int16_t count;
  uint16_t at;           // offset in the line's text of the command's "|"
  uint16_t text_length;  // of the unescaped text
};

// Bytes a staged command takes with its values and text, padded for the next one.
inline size_t staged_size(int count, size_t text_length) {
  size_t size = sizeof(StagedCommand) + size_t(count) * 2 + text_length + 1;
  return (size + alignof(StagedCommand) - 1) / alignof(StagedCommand) * alignof(StagedCommand);
}

// Where the values and the text of a staged command are, and where the next one starts.
inline const int16_t* staged_values(const StagedCommand* command) {
  return reinterpret_cast<const int16_t*>(command + 1);
}
inline const char* staged_text(const StagedCommand* command) {
  return reinterpret_cast<const char*>(staged_values(command) + command->count);
}
inline const StagedCommand* next_staged(const StagedCommand* command) {
  auto address = reinterpret_cast<const unsigned char*>(command);
  return reinterpret_cast<const StagedCommand*>(address +
                                                staged_size(command->count, command->text_length));
}

// 1 when a command that failed to read at rest (up to the line's end) is worth reporting: not
// only blanks, and not the lone "|" that ends lines whose last text would otherwise lose its
// final character.
int reports_bad_command(const char* rest);

// On a helper's thread: builds on lane the object of one command, which continues run. 0 when
// out of memory.
using CommandBuilder = int (*)(StoreLane* lane, int kind, const ParsedCommand& command,
                               BuiltRun& run);

// What the reader does with each logical line and, once, with the file's first physical line
// (which decides the head options).
struct LineTaker {
  void (*first_line)(const char* line);
  void (*line)(const StagedLine& line);
  void (*physical_lines)(uint32_t count);  // lines read so far, after each batch of lines
  // Takes a run built ahead; 0 when the reader would rather read its lines, which then come
  // one by one as plain lines.
  int (*built_run)(const StagedLine& line);
  CommandBuilder build;
};

// Reads file to its end, handing every logical line to taker on the calling thread in file
// order. Returns 1, or 0 when a read failed before the end (the lines before it were handed
// over). Does not close file.
int read_ahead(FILE* file, const LineTaker& taker);
