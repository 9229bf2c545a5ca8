// vgx help: with no arguments lists the verbs; with a topic number prints that help screen as
// plain text; with --check lists the topics the program names that have no screen.

#include <cstdio>
#include <string>
#include <vector>

#include "apps/vgx/verbs.h"
#include "help/help_file.h"
#include "help/help_topics.h"

namespace vgx {

namespace {

constexpr OptionSpec k_help_options[] = {{"--check", false}, {"--file", true}};

int list_verbs() {
  std::printf("usage: vgx VERB [ARGS...]\n\nVerbs:\n");
  for (const Verb& v : verb_table())
    std::printf("  vgx %-40.*s %.*s\n", int(v.usage.size()), v.usage.data(), int(v.summary.size()),
                v.summary.data());
  return exit_ok;
}

// A help line as plain text: links in brackets, decorations left out.
std::string plain_line(std::string_view line) {
  std::string out;
  for (const HelpSpan& span : help_parse_line(line)) {
    if (span.kind == HelpSpan::plain) out += span.text;
    if (span.kind == HelpSpan::topic_link) out += "[" + span.text + "]";
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int print_topic(const std::string& number) {
  const HelpFile* h = help_file();
  long topic = -1;
  if (h->message_count < 1) {
    std::fprintf(stderr, "vgx: topic %s is out of range: %s has no topics\n", number.c_str(),
                 h->name);
    return exit_problem;
  }
  if (!parse_int(number, 0, h->message_count - 1, topic)) {
    std::fprintf(stderr, "vgx: topic %s is out of range: %s has topics 0 to %d\n", number.c_str(),
                 h->name, h->message_count - 1);
    return exit_problem;
  }
  const char* text = help_load_message(int(topic));
  if (!text) return exit_problem;
  std::string title;
  std::vector<std::string_view> lines;
  if (!help_split_message(text, title, lines)) {
    std::fprintf(stderr, "vgx: topic %ld has no help screen\n", topic);
    return exit_problem;
  }
  std::printf("%s\n\n", plain_line(title).c_str());
  for (std::string_view line : lines) std::printf("%s\n", plain_line(line).c_str());
  return exit_ok;
}

int check_topics() {
  std::vector<HelpTopicUse> uses = help_topics_in_tables();
  std::vector<HelpTopicUse> missing = help_topics_without_screen(uses);
  for (const HelpTopicUse& m : missing)
    std::printf("topic %d has no screen (%s)\n", m.topic, m.where.c_str());
  if (!missing.empty()) return exit_problem;
  std::printf("%zu topic uses checked, every one has a screen\n", uses.size());
  return exit_ok;
}

}  // namespace

int run_help(std::span<char* const> argv) {
  Args args;
  std::string error;
  if (!parse_args(argv, k_help_options, args, error)) return usage_error("help", error);
  if (args.positional.size() > 1) return usage_error("help", "help takes at most one topic");
  bool check = args.has("--check");
  if (args.positional.empty() && !check) {
    if (args.has("--file")) return usage_error("help", "--file needs a topic or --check");
    return list_verbs();
  }
  // A number of any size is a topic; whether the file has it is known once it is open.
  const bool given = !args.positional.empty();
  const std::string number = given ? args.positional[0] : "";
  if (given && (number.empty() || number.find_first_not_of("0123456789") != std::string::npos))
    return usage_error("help", "not a topic number: '" + number + "'");
  if (check && given) return usage_error("help", "give a topic or --check, not both");
  std::string file = args.value("--file", "CANVORA.HLP");
  if (!help_open(file.c_str())) return exit_usage;
  int rc = check ? check_topics() : print_topic(number);
  help_close();
  return rc;
}

}  // namespace vgx
