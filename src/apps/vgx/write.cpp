#include <string>
#include <string_view>

#include "apps/vgx/verbs.h"
#include "script/output_options.h"
#include "script/writer.h"

namespace vgx {

namespace {

// An on/off output option: --NAME turns it on, --no-NAME off.
struct FlagOption {
  std::string_view name;
  uint16_t SetupRecord::*field;
  bool inverted;  // the field holds 0 when the option is on
};

// clang-format off
constexpr FlagOption k_flags[] = {
  {"one-per-line",  &SetupRecord::one_per_line,     false},
  {"leading-cr",    &SetupRecord::leading_line_end, false},
  {"cls",           &SetupRecord::form_feed,        false},
  {"kill-fields",   &SetupRecord::no_kill_fields,   true},
  {"reset-windows", &SetupRecord::reset_windows,    false},
  {"optimize",      &SetupRecord::no_auto_optimize, true},
};

constexpr OptionSpec k_options[] = {
  {"--width", true},          {"--max-size", true},
  {"--one-per-line", false},  {"--no-one-per-line", false},
  {"--leading-cr", false},    {"--no-leading-cr", false},
  {"--cls", false},           {"--no-cls", false},
  {"--kill-fields", false},   {"--no-kill-fields", false},
  {"--reset-windows", false}, {"--no-reset-windows", false},
  {"--optimize", false},      {"--no-optimize", false},
};
// clang-format on
static_assert(std::size(k_options) == 2 + 2 * std::size(k_flags));

// Applies one option to the setup record; 0 with a message for a bad value.
int apply_option(const std::string& name, const std::string& value, std::string& error) {
  long n = 0;
  if (name == "--width") {
    if (!parse_int(value, 0, 32000, n) || (n > 0 && n < 10)) {
      error = "--width takes 0 or 10-32000";
      return 0;
    }
    wrap_width = setup.file_width = uint16_t(n);
    set_word_wrap(setup, true);
    return 1;
  }
  if (name == "--max-size") {
    if (!parse_int(value, 0, 0x7FFFFFFF, n)) {
      error = "--max-size takes a byte count, 0 for no limit";
      return 0;
    }
    setup.max_size = int32_t(n);
    return 1;
  }
  std::string_view flag = std::string_view(name).substr(2);
  bool on = !flag.starts_with("no-");
  if (!on) flag.remove_prefix(3);
  for (const FlagOption& f : k_flags)
    if (f.name == flag) setup.*f.field = uint16_t(on != f.inverted ? 1 : 0);
  return 1;
}

}  // namespace

int run_write(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_options, args, error)) return usage_error("write", error);
  if (args.positional.size() != 2) return usage_error("write", "write takes IN and OUT");
  if (!names_a_file(args.positional[1])) return usage_error("write", "OUT names no file");
  if (int code = load_input(args.positional[0]); code != exit_ok) return code;
  // The options given override the new setup record and what IN's head turned on.
  wrap_width = setup.file_width = 0;
  for (const auto& [name, value] : args.options)
    if (!apply_option(name, value, error)) return usage_error("write", error);
  return save_scene_to(args.positional[1].c_str()) ? exit_ok : exit_problem;
}

}  // namespace vgx
