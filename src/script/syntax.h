#pragma once
// The text form of a command: templates, the fixed-width base-36 number fields, matching a
// command against the CommandDefTable, reading its fields, and writing it back.
//
// A command is "|", its letters (one character, or a digit and a character), then its fields.
// A template lists the fields after the letters: N "#" is one N-character number field,
// "+" N "#" repeats N-character fields to the end of the command, "++" is a text field that
// runs to the next unescaped "|" or the end of the line.

#include <cstdint>
#include <string>

#include "scene/scene.h"

// --- Base36Field -----------------------------------------------------------------------------

// Value of a base-36 digit ("0"-"9", "A"-"Z", "a"-"z"), or -1.
int base36_digit(char c);
// Converts at most `length` characters: an optional leading "-", then digits up to the first
// non-digit ("1-" is 1). Keeps the low 16 bits.
int16_t base36_read(const char* text, int length);
// Writes value as exactly `width` digits with leading zeros, plus a terminator (out holds
// width + 1). Widths 4 and 5 hold every 16-bit value as unsigned; narrower fields write
// negative values as "-" and width - 1 digits, or as their unsigned 16-bit value when only that
// fits (so every value read from a field writes back the same); a value the width cannot hold
// is written as the nearest value it can ("ZZ" for 1296 or more in two digits, "-Z" below -35).
void base36_write(int16_t value, int width, char* out);

// --- Templates -------------------------------------------------------------------------------

enum class FieldKind { number, repeat, text };

struct TemplateField {
  FieldKind kind;
  int width;  // characters per number field; 0 for text
};

// The longest template has 17 fields.
constexpr int max_template_fields = 24;

struct ParsedTemplate {
  int letter_count;  // 1, or 2 when the first letter is a digit
  int field_count;
  TemplateField fields[max_template_fields];
};

// Splits a template into its letters and fields. 1, or 0 when it is malformed.
int parse_template(const char* templ, ParsedTemplate* out);

// --- Reading ---------------------------------------------------------------------------------

constexpr int max_command_values = 511;  // further values are consumed but dropped
constexpr int max_command_text = 255;    // text characters kept, before unescaping

// One command read from a line.
struct ParsedCommand {
  int kind;      // row of the CommandDefTable
  int count;     // values kept
  int has_text;  // 1 when the template has a text field
  int16_t values[max_command_values];
  char text[max_command_text + 1];  // unescaped; " " for an empty text field
  const char* next;                 // where the next command starts; "" at the end of the line
};

// Kind of the command that starts at text (which must be at its "|"), with *fields set to
// where its fields begin; -1 when no row matches. The first matching row wins; letters are
// case-sensitive.
int match_command(const char* text, const char** fields);

// Matches and reads one command. Returns its kind, or -1 when there is no command at text or
// it is malformed; then out->next is "" (the rest of the line is not read).
int parse_command(const char* text, ParsedCommand* out);

// --- Writing ---------------------------------------------------------------------------------

// Appends the command text of object to out: "|", the letters, each value as a field of its
// template width (a repeat group takes every remaining value; values beyond the template are
// not written), and the text with "|" and "\" escaped. 0 when the kind is outside the table.
int write_command(const SceneObject* object, std::string* out);
