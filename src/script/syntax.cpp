#include "script/syntax.h"

#include "scene/command_table.h"

namespace {

int is_field_char(char c) { return c == '-' || base36_digit(c) >= 0; }

int is_command_end(char c) { return c == '\0' || c == '|'; }

// Reads one number field of up to width characters at *pos into out. 0 when malformed.
int read_number(const char** pos, int width, ParsedCommand* out) {
  const char* start = *pos;
  if (!is_field_char(start[0])) return 0;
  int taken = 1;
  while (taken < width && !is_command_end(start[taken])) {
    if (!is_field_char(start[taken])) return 0;
    ++taken;
  }
  if (out->count < max_command_values) out->values[out->count++] = base36_read(start, taken);
  *pos = start + taken;
  return 1;
}

// Reads the text field at *pos: up to the first "|" that is not escaped, keeping at most
// max_command_text characters, then drops the escapes. An empty field reads as " ".
void read_text(const char** pos, ParsedCommand* out) {
  const char* p = *pos;
  out->has_text = 1;
  if (is_command_end(*p)) {
    out->text[0] = ' ';
    out->text[1] = '\0';
    return;
  }
  char raw[max_command_text + 1];
  int kept = 0;
  while (!is_command_end(*p)) {
    // A backslash always takes the next character with it, so "\|" does not end the text but
    // "\\|" does: that is how the writer ends a text whose last character is a backslash.
    int pair = (p[0] == '\\' && p[1] != '\0') ? 2 : 1;
    for (int i = 0; i < pair; ++i) {
      if (kept < max_command_text) raw[kept++] = p[i];
    }
    p += pair;
  }
  int n = 0;
  for (int i = 0; i < kept; ++i) {
    if (raw[i] == '\\') ++i;
    if (i < kept) out->text[n++] = raw[i];
  }
  out->text[n] = '\0';
  *pos = p;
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
  for (int i = digits - 1; i >= 0; --i) {
    uint32_t digit = magnitude % 36;
    magnitude /= 36;
    out[pos + i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
  }
  out[pos + digits] = '\0';
}

int parse_template(const char* templ, ParsedTemplate* out) {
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

int match_command(const char* text, const char** fields) {
  if (text[0] != '|' || text[1] == '\0') return -1;
  char c1 = text[1];
  int two_letters = c1 >= '0' && c1 <= '9';
  char c2 = two_letters ? text[2] : '\0';
  for (int kind = 0; kind < command_kind_count; ++kind) {
    const char* templ = CommandDefTable[kind].templ;
    if (templ[0] != c1) continue;
    if (two_letters && templ[1] != c2) continue;
    *fields = text + (two_letters ? 3 : 2);
    return kind;
  }
  return -1;
}

int parse_command(const char* text, ParsedCommand* out) {
  out->count = 0;
  out->has_text = 0;
  out->text[0] = '\0';
  const char* pos = nullptr;
  int kind = match_command(text, &pos);
  if (kind < 0) return parse_failed(out);
  ParsedTemplate templ;
  if (!parse_template(CommandDefTable[kind].templ, &templ)) return parse_failed(out);
  for (int f = 0; f < templ.field_count; ++f) {
    const TemplateField& field = templ.fields[f];
    if (field.kind == FieldKind::number && !read_number(&pos, field.width, out)) {
      return parse_failed(out);
    }
    while (field.kind == FieldKind::repeat && !is_command_end(*pos)) {
      if (!read_number(&pos, field.width, out)) return parse_failed(out);
    }
    if (field.kind == FieldKind::text) read_text(&pos, out);
  }
  out->kind = kind;
  out->next = pos;
  return kind;
}

int write_command(const SceneObject* object, std::string* out) {
  const CommandDef* def = object ? command_def(object->kind) : nullptr;
  ParsedTemplate templ;
  if (!def || !parse_template(def->templ, &templ)) return 0;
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
