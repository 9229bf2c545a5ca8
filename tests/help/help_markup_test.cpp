// The markup of a help line: links, literal tildes and decorations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_file.h"

namespace {

// A line's spans written compactly: "plain text", "[link text]->target", "{t s x1 y1 x2 y2}",
// each followed by " (unclosed)" when its opening tilde has no closing one.
std::string describe(const std::vector<HelpSpan>& spans) {
  std::string out;
  for (const HelpSpan& s : spans) {
    if (!out.empty()) out += " | ";
    if (s.kind == HelpSpan::plain) out += "\"" + s.text + "\"";
    if (s.kind == HelpSpan::topic_link) out += "[" + s.text + "]->" + std::to_string(s.target);
    if (s.kind == HelpSpan::decoration) {
      out += "{";
      for (int i = 0; i < 6; ++i) out += (i ? " " : "") + std::to_string(s.values[i]);
      out += "}";
    }
    if (!s.closed) out += " (unclosed)";
  }
  return out;
}

TEST(HelpMarkup, LinksTildesAndDecorations) {
  struct Case {
    const char* line;
    const char* spans;
  } cases[] = {
      {"plain words", "\"plain words\""},
      {"See ~Scene commands~42 now", "\"See \" | [Scene commands]->42 | \" now\""},
      {"a ~~ tilde", "\"a ~ tilde\""},
      {"~~~Link~3~~", "\"~\" | [Link]->3 | \"~\""},
      {"~Close~ here", "[Close]->0 | \" here\""},
      {"~Close~", "[Close]->0"},
      {"~A~1~B~22", "[A]->1 | [B]->22"},
      {"~5 0 17 45 620 45~", "{5 0 17 45 620 45}"},
      {"~0 2 10 10 20 20~7 after", "{0 2 10 10 20 20} | \"7 after\""},
      {"~-1 2 10 10 -20 -20~", "{-1 2 10 10 -20 -20}"},
      // Six integers that fail the test are a link with those words as its text.
      {"~-1 0 10 10 20 20~9", "[-1 0 10 10 20 20]->9"},
      {"~1 2 0 10 20 20~", "[1 2 0 10 20 20]->0"},
      {"~1 2 10 10 0 20~", "[1 2 10 10 0 20]->0"},
      {"~1 2 10 10 20~", "[1 2 10 10 20]->0"},
      {"~1 2 10 10 20 20 30~", "[1 2 10 10 20 20 30]->0"},
      // An unclosed tilde: a decoration when it is one, otherwise a link to topic 0.
      {"text ~dangling", "\"text \" | [dangling]->0 (unclosed)"},
      {"text ~6 2 30 40 50 40", "\"text \" | {6 2 30 40 50 40} (unclosed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(describe(help_parse_line(c.line)), c.spans);
  }
}

}  // namespace
