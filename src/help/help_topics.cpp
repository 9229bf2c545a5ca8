#include "help/help_topics.h"

#include <cstdint>

#include "help/help_file.h"
#include "render/toolbox.h"
#include "scene/command_table.h"
#include "ui/menubar.h"

namespace {

struct FixedTopic {
  int topic;
  const char* where;
};

constexpr FixedTopic k_help_module_topics[] = {
    {help_topic_contents, "help viewer: CONTENTS button and Alt-F1"},
    {help_topic_about, "help viewer: About Canvora"},
    {help_topic_no_screen, "help viewer: message \"Can't view Help screen\""},
    {help_topic_out_of_range, "help file: message \"Help Message out of range\""},
    {help_topic_no_seek, "help file: message \"Can't locate Help Message\""},
    {help_topic_no_read, "help file: message \"Can't read Help Message\""},
};

void add_fixed(std::vector<HelpTopicUse>& uses) {
  for (const FixedTopic& f : k_help_module_topics) uses.push_back({f.topic, f.where});
}

// F1 in the object lister and editor shows the row's topic; F1 in a value field and the
// field's range message show the field's.
void add_command_table(std::vector<HelpTopicUse>& uses) {
  for (int kind = 0; kind < command_kind_count; ++kind) {
    const CommandDef& row = CommandDefTable[kind];
    std::string name = "command table row " + std::to_string(kind) + " \"" + row.templ + "\"";
    uses.push_back({row.help, name});
    for (const FieldDesc& field : row.fields)
      uses.push_back({field.help, name + " field \"" + (field.label ? field.label : "") + "\""});
  }
}

// Help on menus shows each item's topic. The menus are filled from their tables at start-up; a
// caller before it (vgx help) fills them here.
void add_menus(std::vector<HelpTopicUse>& uses) {
  if (!ui::menubar[0].items) ui::menubar_reset();
  for (const ui::MenuTitle& menu : ui::menubar)
    for (int i = 0; i < menu.item_count; ++i)
      if (menu.items[i].label)
        uses.push_back({menu.items[i].help_topic,
                        std::string("menu") + menu.title + "item \"" + menu.items[i].label + "\""});
}

// Current Help (F1) shows 50 + the tool in hand; the toolbox selects every tool there is.
void add_tools(std::vector<HelpTopicUse>& uses) {
  for (int16_t id : k_toolbox_tools)
    if (id >= 0)
      uses.push_back({help_topic_current_tool_base + id,
                      std::string("Current Help for the tool \"") + k_tool_names[id] + "\""});
}

// A topic has a screen when its message has a title line; the gaps in the numbering are empty
// messages.
bool has_screen(int topic) {
  HelpFile* h = help_file();
  if (!h || topic < 0 || topic >= h->message_count) return false;
  const char* text = help_load_message(topic);
  std::string title;
  std::vector<std::string_view> lines;
  return text && help_split_message(text, title, lines) && !title.empty();
}

}  // namespace

std::vector<HelpTopicUse> help_topics_in_tables() {
  std::vector<HelpTopicUse> uses;
  add_fixed(uses);
  add_command_table(uses);
  add_menus(uses);
  add_tools(uses);
  std::erase_if(uses, [](const HelpTopicUse& use) { return use.topic <= 0; });
  return uses;
}

std::vector<HelpTopicUse> help_topics_without_screen(const std::vector<HelpTopicUse>& uses) {
  std::vector<HelpTopicUse> missing;
  for (const HelpTopicUse& use : uses)
    if (!has_screen(use.topic)) missing.push_back(use);
  return missing;
}
