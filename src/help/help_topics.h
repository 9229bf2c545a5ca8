#pragma once
// The help topics the program's tables name, gathered so that one check can prove every one of
// them has a screen in the help file. A table that carries topics adds its walk here.

#include <string>
#include <vector>

// One use of a topic: the number and where the program names it.
struct HelpTopicUse {
  int topic;
  std::string where;
};

// Every topic named by the tables built into the program; topics of 0 or below mean "no help"
// and are left out.
std::vector<HelpTopicUse> help_topics_in_tables();

// The uses whose topic has no screen in the open help file (help_open must have succeeded).
std::vector<HelpTopicUse> help_topics_without_screen(const std::vector<HelpTopicUse>& uses);
