/*
 * Splits a verb's arguments into positional words and options, and formats keys, text and usage
 * errors for the verbs. parse_args fills an Args according to the verb's option spec, and has and
 * value then query it. On failure a verb such as run_check hands the error text to usage_error,
 * which finds the usage line through verb_table.
 */
#include "apps/vgx/verbs.h"

#include <charconv>
#include <cstdio>

#include "platform/dos_files.h"

namespace vgx {

bool Args::has(std::string_view name) const {
  for (const auto& [key, val] : options)
    if (key == name) return true;
  return false;
}

// The scan runs to the end so that the last occurrence wins: "--scale 2 --scale 3" gives "3". An
// option given as "--scale=" yields an empty string, not def.
std::string Args::value(std::string_view name, std::string_view def) const {
  std::string found(def);
  for (const auto& [key, val] : options)
    if (key == name) found = val;
  return found;
}

int parse_args(std::span<char* const> argv, std::span<const OptionSpec> spec, Args& out,
               std::string& error) {
  bool options_done = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    std::string_view arg = argv[i];
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      out.positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string_view name = arg;
    std::string_view inline_value;
    bool has_inline = false;
    // Only the first '=' splits, so a value may contain more; "-o=x" is not split and is looked up
    // whole.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
      has_inline = true;
    }
    const OptionSpec* match = nullptr;
    for (const OptionSpec& opt : spec)
      if (opt.name == name) match = &opt;
    if (!match) {
      error = "unknown option " + std::string(name);
      return 0;
    }
    if (!match->takes_value) {
      if (has_inline) {
        error = "option " + std::string(name) + " takes no value";
        return 0;
      }
      out.options.emplace_back(name, "");
      continue;
    }
    if (has_inline) {
      out.options.emplace_back(name, inline_value);
    } else if (i + 1 < argv.size()) {
      // The next argument is taken even when it starts with a dash, and ++i keeps it from being
      // parsed again.
      out.options.emplace_back(name, argv[++i]);
    } else {
      error = "option " + std::string(name) + " needs a value";
      return 0;
    }
  }
  return 1;
}

int parse_int(std::string_view text, long lo, long hi, long& out) {
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Requiring the end to be reached rejects "12x"; out stays untouched on failure.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
  if (v < lo || v > hi) return 0;
  out = v;
  return 1;
}

int names_a_file(std::string_view path) {
  platform::DosPathParts parts = platform::dos_split(path);
  return parts.name.empty() && parts.ext.empty() ? 0 : 1;
}

std::string escape_controls(std::string_view text) {
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 128 up would otherwise test as below 32 and index k_hex
    // with a negative number.
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (code < 32 || code == 127) {
      out += "\\x";
      out += k_hex[code >> 4];
      out += k_hex[code & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Key 3 gives "Ctrl-C" and 65 gives A in quotes; a space would be hard to see, so it becomes "code
// 32".
std::string hotkey_name(int key) {
  if (key >= 1 && key <= 26) return "Ctrl-" + std::string(1, char('A' + key - 1));
  if (key > 32 && key < 127) return "\"" + std::string(1, char(key)) + "\"";
  return "code " + std::to_string(key);
}

int hotkey_upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

int usage_error(std::string_view verb, std::string_view message) {
  std::fprintf(stderr, "vgx: %.*s\n", int(message.size()), message.data());
  for (const Verb& v : verb_table())
    if (v.name == verb)
      std::fprintf(stderr, "usage: vgx %.*s\n", int(v.usage.size()), v.usage.data());
  if (verb.empty())
    std::fprintf(stderr, "usage: vgx VERB [ARGS...]   (vgx help lists the verbs)\n");
  return exit_usage;
}

}  // namespace vgx
