#include "script/drawable.h"

#include <iterator>

#include "scene/command_table.h"

namespace {

// Value counts an action accepts.
enum class Need : uint8_t {
  any,        // the kind has no action, or one without values
  exact,      // exactly `count` values
  at_least,   // `count` values or more
  odd_three,  // an odd count of at least 3 (polygons and pencil drawings)
};

struct CountRule {
  Need need;
  int8_t count;
  uint8_t text;  // 1 when the action needs a non-empty text
};

// clang-format off
constexpr CountRule k_rules[] = {
  {Need::any, 0, 0},        {Need::any, 0, 0},          // 0 "H", 1 ">"
  {Need::any, 0, 0},        {Need::any, 0, 0},          // 2 "E", 3 "e"
  {Need::exact, 1, 0},      {Need::exact, 1, 0},        // 4 "c", 5 "b"
  {Need::exact, 2, 0},      {Need::any, 0, 0},          // 6 "m", 7 "g"
  {Need::any, 0, 1},        {Need::exact, 5, 0},        // 8 "T", 9 "Y"
  {Need::exact, 4, 0},      {Need::exact, 6, 0},        // 10 "y", 11 "w"
  {Need::exact, 4, 0},      {Need::exact, 4, 0},        // 12 "v", 13 "L"
  {Need::exact, 4, 0},      {Need::exact, 3, 0},        // 14 "R", 15 "C"
  {Need::exact, 5, 0},      {Need::exact, 6, 0},        // 16 "A", 17 "O"
  {Need::odd_three, 0, 0},  {Need::exact, 4, 0},        // 18 "P", 19 "B"
  {Need::exact, 3, 0},      {Need::exact, 1, 0},        // 20 "F", 21 "W"
  {Need::exact, 4, 0},      {Need::exact, 2, 0},        // 22 "o", 23 "S"
  {Need::exact, 9, 0},      {Need::odd_three, 0, 0},    // 24 "s", 25 "p"
  {Need::exact, 3, 0},      {Need::any, 0, 0},          // 26 "=", 27 "D"
  {Need::exact, 2, 0},      {Need::exact, 16, 0},       // 28 "X", 29 "Q"
  {Need::exact, 2, 1},      {Need::any, 0, 0},          // 30 "@", 31 "1A"
  {Need::any, 0, 0},        {Need::exact, 6, 1},        // 32 "1O", 33 "1I"
  {Need::exact, 9, 0},      {Need::any, 0, 0},          // 34 "1M", 35 "1N"
  {Need::any, 0, 0},        {Need::exact, 5, 0},        // 36 "1S", 37 "1C"
  {Need::exact, 4, 0},      {Need::any, 0, 0},          // 38 "1P", 39 "1W"
  {Need::any, 0, 0},        {Need::at_least, 4, 0},     // 40 "1K", 41 "1T"
  {Need::any, 0, 0},        {Need::at_least, 1, 0},     // 42 "1E", 43 "1t"
  {Need::any, 0, 0},        {Need::any, 0, 0},          // 44 "*", 45 "#"
  {Need::odd_three, 0, 0},  {Need::exact, 17, 0},       // 46 "x", 47 "1B"
  {Need::exact, 9, 0},      {Need::exact, 6, 0},        // 48 "Z", 49 "V"
  {Need::exact, 5, 0},      {Need::exact, 6, 0},        // 50 "I", 51 "i"
  {Need::exact, 7, 1},      {Need::any, 0, 0},          // 52 "1U", 53 "1D"
  {Need::any, 0, 0},        {Need::any, 0, 0},          // 54 "1" ESC, 55 "1G"
  {Need::any, 0, 0},        {Need::any, 0, 0},          // 56 "1R", 57 "1F"
  {Need::exact, 2, 0},      {Need::any, 0, 0},          // 58 "a", 59 "0" ESC
};
// clang-format on
static_assert(std::size(k_rules) == command_kind_count);

}  // namespace

int object_drawable(const SceneObject* object) {
  if (!object || object->kind < 0 || object->kind >= command_kind_count) return 0;
  const CountRule& rule = k_rules[object->kind];
  int count = object->count;
  if (rule.text && (!object->text || object->text[0] == '\0')) return 0;
  switch (rule.need) {
    case Need::any:
      return 1;
    case Need::exact:
      return count == rule.count ? 1 : 0;
    case Need::at_least:
      return count >= rule.count ? 1 : 0;
    case Need::odd_three:
      return count >= 3 && count % 2 == 1 ? 1 : 0;
  }
  return 0;
}

ReplayOutcome replay_outcome(const SceneObject* object, ReplayTrace& trace) {
  if (!object_drawable(object)) return replay_skips_values;
  if (object->kind == kind_button_style) trace.button_style_defined = 1;
  if (object->kind == kind_button && !trace.button_style_defined) return replay_no_button_style;
  return replay_draws;
}
