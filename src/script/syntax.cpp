#include "script/syntax.h"

#include <algorithm>

#include "scene/command_table.h"

namespace {

// Digit value of every character, -1 for non-digits; '-' is marked apart because it is a field
// character without a value, and the two characters that end a command so that one look-up
// classifies a character.
constexpr int k_minus = -2;
constexpr int k_end = -3;

struct DigitTable {
  int8_t value[256];
};

constexpr DigitTable make_digit_table() {
  DigitTable table{};
  for (int c = 0; c < 256; ++c) table.value[c] = -1;
  for (int c = '0'; c <= '9'; ++c) table.value[c] = int8_t(c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) table.value[c] = int8_t(c - 'A' + 10);
  for (int c = 'a'; c <= 'z'; ++c) table.value[c] = int8_t(c - 'a' + 10);
  table.value[int('-')] = k_minus;
  table.value[0] = k_end;
  table.value[int('|')] = k_end;
  return table;
}

constexpr DigitTable k_digits = make_digit_table();

int digit_of(char c) { return k_digits.value[static_cast<unsigned char>(c)]; }

int is_command_end(char c) { return c == '\0' || c == '|'; }

// Splits a template into its letters and fields; 0 when it is malformed.
constexpr int split_template(const char* templ, ParsedTemplate* out) {
  out->letter_count = template_letter_count(templ);
  out->field_count = 0;
  const char* p = templ + out->letter_count;
  while (*p) {
    if (out->field_count == max_template_fields) return 0;
    TemplateField& field = out->fields[out->field_count];
    if (p[0] == '+' && p[1] == '+') {
      field = TemplateField{FieldKind::text, 0};
      p += 2;
    } else if (p[0] == '+' && p[1] >= '1' && p[1] <= '9' && p[2] == '#') {
      field = TemplateField{FieldKind::repeat, p[1] - '0'};
      p += 3;
    } else if (p[0] >= '1' && p[0] <= '9' && p[1] == '#') {
      field = TemplateField{FieldKind::number, p[0] - '0'};
      p += 2;
    } else {
      return 0;
    }
    ++out->field_count;
  }
  return 1;
}

// Every row's template split once, so reading a command never looks at template text.
struct TemplateTable {
  ParsedTemplate rows[command_kind_count];
  int all_valid;
};

constexpr TemplateTable make_template_table() {
  TemplateTable table{};
  table.all_valid = 1;
  for (int kind = 0; kind < command_kind_count; ++kind) {
    if (!split_template(CommandDefTable[kind].templ, &table.rows[kind])) table.all_valid = 0;
  }
  return table;
}

constexpr TemplateTable k_templates = make_template_table();
static_assert(k_templates.all_valid, "every row's template splits into fields");

// The first row for each first letter, and for each level digit and second letter; -1 none.
struct FirstRows {
  int8_t one_letter[256];
  int8_t two_letters[10][256];
};

constexpr FirstRows make_first_rows() {
  FirstRows rows{};
  for (int c = 0; c < 256; ++c) rows.one_letter[c] = -1;
  for (auto& level : rows.two_letters) {
    for (int c = 0; c < 256; ++c) level[c] = -1;
  }
  // Walking the rows backwards leaves the first matching row in each slot.
  for (int kind = command_kind_count - 1; kind >= 0; --kind) {
    const char* templ = CommandDefTable[kind].templ;
    auto c1 = static_cast<unsigned char>(templ[0]);
    auto c2 = static_cast<unsigned char>(templ[1]);
    if (c1 >= '0' && c1 <= '9') {
      rows.two_letters[c1 - '0'][c2] = int8_t(kind);
    } else {
      rows.one_letter[c1] = int8_t(kind);
    }
  }
  return rows;
}

constexpr FirstRows k_first_rows = make_first_rows();
static_assert(command_kind_count <= 127, "rows are stored as int8_t");

// The first matching row for the command at text (at its "|"), with *fields set to where its
// fields begin; -1 when none matches.
[[gnu::always_inline]] inline int find_row(const char* text, const char** fields) {
  if (text[0] != '|' || text[1] == '\0') return -1;
  auto c1 = static_cast<unsigned char>(text[1]);
  if (c1 >= '0' && c1 <= '9') {
    int kind = k_first_rows.two_letters[c1 - '0'][static_cast<unsigned char>(text[2])];
    if (kind >= 0) *fields = text + 3;
    return kind;
  }
  int kind = k_first_rows.one_letter[c1];
  if (kind >= 0) *fields = text + 2;
  return kind;
}

// How a row is read on the quick path. Every template is its number fields, then at most one
// repeat group or text field. When the number fields are all two characters wide, a command
// whose fields are all plain digits reads them in one loop; anything else (a "-", a short
// field, a bad character) goes through the field-by-field loop from the start.
enum RowPath : int8_t {
  path_fields,             // field by field: some number field is not two characters wide
  path_pairs,              // two-character number fields only
  path_pairs_then_repeat,  // two-character number fields, then a two-character repeat group
  path_pairs_then_text,    // two-character number fields, then a text field
};

struct RowPlan {
  int8_t kind;         // row of the CommandDefTable; -1 none
  int8_t path;         // RowPath
  int8_t fixed_count;  // number fields before the repeat group or text
};

struct RowPlans {
  RowPlan rows[command_kind_count];
  RowPlan one_letter[256];  // the plan of the first row for each first letter; kind -1 none
  int all_fit;  // every template is number fields, then at most one repeat or text field
};

constexpr RowPlan make_row_plan(int kind, const ParsedTemplate& templ, int* fits) {
  int fixed = 0;
  int pairs = 1;
  while (fixed < templ.field_count && templ.fields[fixed].kind == FieldKind::number) {
    if (templ.fields[fixed].width != 2) pairs = 0;
    ++fixed;
  }
  RowPath path = pairs ? path_pairs : path_fields;
  if (fixed < templ.field_count) {
    const TemplateField& tail = templ.fields[fixed];
    if (fixed + 1 != templ.field_count) *fits = 0;
    if (tail.kind == FieldKind::text && pairs) path = path_pairs_then_text;
    if (tail.kind == FieldKind::repeat) {
      path = pairs && tail.width == 2 ? path_pairs_then_repeat : path_fields;
    }
  }
  return RowPlan{int8_t(kind), int8_t(path), int8_t(fixed)};
}

constexpr RowPlans make_row_plans() {
  RowPlans plans{};
  plans.all_fit = 1;
  for (int kind = 0; kind < command_kind_count; ++kind) {
    plans.rows[kind] = make_row_plan(kind, k_templates.rows[kind], &plans.all_fit);
  }
  for (int c = 0; c < 256; ++c) {
    int kind = c >= '0' && c <= '9' ? -1 : k_first_rows.one_letter[c];
    plans.one_letter[c] = kind >= 0 ? plans.rows[kind] : RowPlan{-1, path_fields, 0};
  }
  return plans;
}

constexpr RowPlans k_row_plans = make_row_plans();
static_assert(k_row_plans.all_fit, "every template is number fields and at most one tail");

// Value of every two-character field of plain digits, indexed by its first character plus 256
// times its second; -1 for any other pair.
struct PairTable {
  int16_t value[65536];
};

constexpr PairTable make_pair_table() {
  PairTable table{};
  for (int i = 0; i < 65536; ++i) {
    int high = k_digits.value[i & 0xFF];
    int low = k_digits.value[i >> 8];
    table.value[i] = int16_t(high >= 0 && low >= 0 ? high * 36 + low : -1);
  }
  return table;
}

constexpr PairTable k_pairs = make_pair_table();

// Value of the two-character field at p when both are digits, else -1. p[1] is looked at only
// when p[0] is not the terminator, so the string is never overrun.
[[gnu::always_inline]] inline int pair_value(const char* p) {
  unsigned first = static_cast<unsigned char>(p[0]);
  if (first == 0) return -1;
  return k_pairs.value[first | static_cast<unsigned>(static_cast<unsigned char>(p[1])) << 8];
}

// Reads count two-character fields at fields into values: where they end, or nullptr when one
// is not two plain digits. A row with up to four reads four, its last field again into its own
// slot when it has fewer, so how many fields a command has costs no branch; a field is read
// again only after it was found sound, so nothing past the command is looked at.
[[gnu::always_inline]] inline const char* read_fixed_pairs(const char* fields, int count,
                                                           int16_t* values) {
  int last = count - 1;
  if (last >= 0 && last < 4) {
    for (int f = 0; f < 4; ++f) {
      int at = f < last ? f : last;
      int value = pair_value(fields + 2 * at);
      if (value < 0) return nullptr;
      values[at] = int16_t(value);
    }
  } else {
    for (int f = 0; f < count; ++f) {
      int value = pair_value(fields + 2 * f);
      if (value < 0) return nullptr;
      values[f] = int16_t(value);
    }
  }
  return fields + 2 * count;
}

// The same value found a character at a time. The repeat loop reads its fields this way: there
// it measured faster than the pair table.
[[gnu::always_inline]] inline int pair_value_by_digits(const char* p) {
  int high = digit_of(p[0]);
  if (high < 0) return -1;
  int low = digit_of(p[1]);
  if (low < 0) return -1;
  return high * 36 + low;
}

// Reads one number field of up to width characters at *pos into out. 0 when malformed. The
// value is gathered in the same pass: an optional leading "-", then digits up to the first
// "-" after it.
[[gnu::always_inline]] inline int read_number(const char** pos, int width, ParsedCommand* out) {
  const char* p = *pos;
  int digit = digit_of(p[0]);
  if (digit == -1 || digit == k_end) return 0;
  int negative = digit == k_minus;
  // Unsigned arithmetic wraps, which keeps the low 16 bits right for any length.
  uint32_t value = negative ? 0u : static_cast<uint32_t>(digit);
  int counting = 1;
  int taken = 1;
  for (; taken < width; ++taken) {
    digit = digit_of(p[taken]);
    if (digit >= 0) {
      if (counting) value = value * 36 + static_cast<uint32_t>(digit);
    } else if (digit == k_minus) {
      counting = 0;
    } else if (digit == k_end) {
      break;
    } else {
      return 0;
    }
  }
  if (negative) value = 0u - value;
  if (out->count < max_command_values) {
    out->values[out->count++] = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
  }
  *pos = p + taken;
  return 1;
}

// The characters that end the plain run of a text: the two command ends and the backslash.
struct TextStops {
  uint8_t stop[256];
};

constexpr TextStops make_text_stops() {
  TextStops table{};
  table.stop[0] = 1;
  table.stop[int('|')] = 1;
  table.stop[int('\\')] = 1;
  return table;
}

constexpr TextStops k_text_stops = make_text_stops();

// Reads the text field at p: up to the first "|" that is not escaped, keeping at most
// max_command_text characters of it, then drops the escapes. An empty field reads as " ".
// Returns where the field ends.
const char* read_text(const char* p, ParsedCommand* out) {
  out->has_text = 1;
  if (is_command_end(*p)) {
    out->text[0] = ' ';
    out->text[1] = '\0';
    return p;
  }
  // Most texts have no backslash: copy up to the first one, the end or the cap in one loop.
  int n = 0;  // characters written after unescaping
  while (n < max_command_text && !k_text_stops.stop[static_cast<unsigned char>(p[n])]) {
    out->text[n] = p[n];
    ++n;
  }
  p += n;
  int kept = n;     // raw characters kept, escapes included
  int escaped = 0;  // the last kept character was an escaping backslash
  while (!is_command_end(*p)) {
    // A backslash always takes the next character with it, so "\|" does not end the text but
    // "\\|" does: that is how the writer ends a text whose last character is a backslash.
    int pair = (p[0] == '\\' && p[1] != '\0') ? 2 : 1;
    for (int i = 0; i < pair && kept < max_command_text; ++i, ++kept) {
      if (!escaped && p[i] == '\\') {
        escaped = 1;
      } else {
        out->text[n++] = p[i];
        escaped = 0;
      }
    }
    p += pair;
  }
  out->text[n] = '\0';
  return p;
}

void append_field(int16_t value, int width, std::string* out) {
  char digits[16];
  base36_write(value, width, digits);
  out->append(digits);
}

void append_escaped(const char* text, std::string* out) {
  for (const char* p = text; *p; ++p) {
    if (*p == '|' || *p == '\\') out->push_back('\\');
    out->push_back(*p);
  }
}

int parse_failed(ParsedCommand* out) {
  out->next = "";
  return -1;
}

// Reads every field of a command of row kind whose fields start at pos, field by field.
int parse_fields(int kind, const char* pos, ParsedCommand* out) {
  out->count = 0;
  const ParsedTemplate& templ = k_templates.rows[kind];
  for (int f = 0; f < templ.field_count; ++f) {
    const TemplateField& field = templ.fields[f];
    if (field.kind == FieldKind::number && !read_number(&pos, field.width, out)) {
      return parse_failed(out);
    }
    while (field.kind == FieldKind::repeat && !is_command_end(*pos)) {
      if (!read_number(&pos, field.width, out)) return parse_failed(out);
    }
    if (field.kind == FieldKind::text) pos = read_text(pos, out);
  }
  out->kind = kind;
  out->next = pos;
  return kind;
}

// Reads the text field at pos, the last field of a command of row kind.
int parse_text(int kind, const char* pos, ParsedCommand* out) {
  out->kind = kind;
  out->next = read_text(pos, out);
  return kind;
}

// Reads the repeat group of two-character fields at pos to the end of the command.
int parse_pair_repeat(int kind, const char* pos, ParsedCommand* out) {
  int count = out->count;
  for (;;) {
    int value = pair_value_by_digits(pos);
    if (value >= 0) {
      if (count < max_command_values) out->values[count++] = int16_t(value);
      pos += 2;
      continue;
    }
    if (is_command_end(*pos)) break;
    // Not two plain digits: the general field reader decides.
    out->count = count;
    if (!read_number(&pos, 2, out)) return parse_failed(out);
    count = out->count;
  }
  out->count = count;
  out->kind = kind;
  out->next = pos;
  return kind;
}

}  // namespace

int base36_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

int16_t base36_read(const char* text, int length) {
  int i = 0;
  int negative = 0;
  if (length > 0 && text[0] == '-') {
    negative = 1;
    i = 1;
  }
  // Unsigned arithmetic wraps, which keeps the low 16 bits right for any length.
  uint32_t value = 0;
  for (; i < length; ++i) {
    int digit = base36_digit(text[i]);
    if (digit < 0) break;
    value = value * 36 + static_cast<uint32_t>(digit);
  }
  if (negative) value = 0u - value;
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

void base36_write(int16_t value, int width, char* out) {
  uint32_t magnitude;
  int digits = width;
  int pos = 0;
  uint32_t capacity = 1;  // a field of this width holds 0 .. capacity - 1
  for (int i = 0; i < width; ++i) capacity *= 36;
  uint32_t unsigned_value = static_cast<uint16_t>(value);
  // A negative value that "-" and width - 1 digits cannot hold may still fit unsigned
  // (46655 read from a three-digit field is -18881 in 16 bits): it then reads back the same.
  bool too_wide_for_sign = value < 0 && static_cast<uint32_t>(-value) >= capacity / 36;
  if (width >= 4 || (too_wide_for_sign && unsigned_value < capacity)) {
    magnitude = unsigned_value;
  } else if (value >= 0) {
    magnitude = static_cast<uint32_t>(value);
  } else {
    out[pos++] = '-';
    --digits;
    magnitude = static_cast<uint32_t>(-static_cast<int>(value));
  }
  // A value the digits cannot hold is written as the nearest they can: its low digits would
  // put an object far off the screen (a plain text line behind 200 blanks) somewhere on it.
  uint32_t largest = 1;
  for (int i = 0; i < digits; ++i) largest *= 36;
  magnitude = std::min(magnitude, largest - 1);
  for (int i = digits - 1; i >= 0; --i) {
    uint32_t digit = magnitude % 36;
    magnitude /= 36;
    out[pos + i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
  }
  out[pos + digits] = '\0';
}

int parse_template(const char* templ, ParsedTemplate* out) { return split_template(templ, out); }

int match_command(const char* text, const char** fields) { return find_row(text, fields); }

int parse_command(const char* text, ParsedCommand* out) {
  out->has_text = 0;
  out->text[0] = '\0';
  if (text[0] != '|') {
    out->count = 0;
    return parse_failed(out);
  }
  // Most commands have one letter: its plan holds the row, so one look-up finds both.
  RowPlan plan = k_row_plans.one_letter[static_cast<unsigned char>(text[1])];
  const char* fields = text + 2;
  if (plan.kind < 0) {
    int kind = find_row(text, &fields);
    if (kind < 0) {
      out->count = 0;
      return parse_failed(out);
    }
    plan = k_row_plans.rows[kind];
  }
  if (plan.path == path_fields) return parse_fields(plan.kind, fields, out);
  static_assert(max_template_fields <= max_command_values, "every fixed field has a slot");
  const char* pos = read_fixed_pairs(fields, plan.fixed_count, out->values);
  if (!pos) return parse_fields(plan.kind, fields, out);
  out->count = plan.fixed_count;
  if (plan.path == path_pairs_then_repeat) return parse_pair_repeat(plan.kind, pos, out);
  if (plan.path == path_pairs_then_text) return parse_text(plan.kind, pos, out);
  out->kind = plan.kind;
  out->next = pos;
  return plan.kind;
}

int write_command(const SceneObject* object, std::string* out) {
  const CommandDef* def = object ? command_def(object->kind) : nullptr;
  if (!def) return 0;
  const ParsedTemplate& templ = k_templates.rows[object->kind];
  out->push_back('|');
  out->append(def->templ, static_cast<size_t>(templ.letter_count));
  int count = object->values ? object->count : 0;
  int next_value = 0;
  for (int f = 0; f < templ.field_count; ++f) {
    const TemplateField& field = templ.fields[f];
    if (field.kind == FieldKind::number && next_value < count) {
      append_field(object->values[next_value++], field.width, out);
    }
    while (field.kind == FieldKind::repeat && next_value < count) {
      append_field(object->values[next_value++], field.width, out);
    }
    if (field.kind == FieldKind::text && object->text) append_escaped(object->text, out);
  }
  return 1;
}
