/*
 * Runs optimize_scene over small scenes built by hand and compares what survives, the returned
 * count, the number of passes, the message and the hooks. A scene is written as rows of integers;
 * fill turns the rows into heap objects on a list, contents turns the list back into rows, and
 * clear releases it. Messages land in the shared g_boxes, so a test that reads it empties it
 * first. Tests that install record_box or hooks put the global settings back before they end,
 * since later tests use the same ones.
 */
#include "scene/optimizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_hook.h"
#include "scene/command_table.h"

namespace {

using Objects = std::vector<std::vector<int>>;  // kind, then values

// Each entry is the topic number, a space and the text, so one string comparison checks both.
std::vector<std::string> g_boxes;
void record_box(int topic, const char* text) {
  g_boxes.push_back(std::to_string(topic) + " " + text);
}

// Appends to whatever the list already holds, so a test can call it again to extend a scene.
void fill(LinkedList* list, const Objects& objects) {
  for (const std::vector<int>& o : objects) {
    // calloc leaves the array and text pointers null, which a row with only a kind, such as
    // {kind_text}, depends on.
    SceneObject* object = static_cast<SceneObject*>(std::calloc(1, sizeof(SceneObject)));
    object->kind = int16_t(o[0]);
    // The kind is not counted: {kind_line, 0, 0, 9, 9} has five numbers and gives a count of 4.
    object->count = int16_t(o.size() - 1);
    if (object->count > 0) {
      object->values = static_cast<int16_t*>(std::calloc(o.size() - 1, sizeof(int16_t)));
      for (size_t i = 1; i < o.size(); ++i) object->values[i - 1] = int16_t(o[i]);
    }
    list_append(list, object);
  }
}

// Rebuilds rows in the layout fill reads, so a scene left alone compares equal to the rows it came
// from.
Objects contents(const LinkedList* list) {
  Objects out;
  for (ListNode* n = list->head; n; n = n->next) {
    const SceneObject* o = static_cast<const SceneObject*>(n->payload);
    std::vector<int> row{o->kind};
    for (int i = 0; i < o->count; ++i) row.push_back(o->values[i]);
    out.push_back(row);
  }
  return out;
}

void clear(LinkedList* list) {
  // The objects go first, while the nodes leading to them still exist; the 0 below then tells
  // list_clear to leave the payloads alone.
  for (ListNode* n = list->head; n; n = n->next) object_free(static_cast<SceneObject*>(n->payload));
  list_clear(list, 0);
}

const std::vector<int> line = {kind_line, 0, 0, 9, 9};
const std::vector<int> bar = {kind_bar, 0, 0, 9, 9};
const std::vector<int> text = {kind_text};

// Each row gives a scene, the objects expected to remain in order, and the exact pass count. A
// scene with nothing to remove still takes 2 passes, and the repeated colour takes 5.
TEST(Optimizer, RemovesUnusedAndRepeatedAttributeCommands) {
  struct Case {
    const char* name;
    Objects scene;
    Objects kept;
    int passes;
  } cases[] = {
      {"colour replaced before use",
       {{kind_color, 1}, {kind_color, 2}, line},
       {{kind_color, 2}, line},
       3},
      {"colour last in the scene", {line, {kind_color, 1}}, {line}, 3},
      {"repeated colour",
       {{kind_color, 15}, line, {kind_color, 15}, line},
       {{kind_color, 15}, line, line},
       5},
      {"S stopped by s",
       {{kind_fill_style, 1, 4}, {kind_custom_fill, 1, 2, 3, 4, 5, 6, 7, 8, 9}, bar},
       {{kind_custom_fill, 1, 2, 3, 4, 5, 6, 7, 8, 9}, bar},
       3},
      {"S, s, S between bars",
       {{kind_fill_style, 1, 4},
        bar,
        {kind_custom_fill, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        bar,
        {kind_fill_style, 1, 4},
        bar},
       {{kind_fill_style, 1, 4},
        bar,
        {kind_custom_fill, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        bar,
        {kind_fill_style, 1, 4},
        bar},
       2},
      {"line style before text only", {{kind_line_style, 0, 0, 1}, text}, {text}, 3},
      {"no attribute commands", {line, bar, text}, {line, bar, text}, 2},
      {"font used by text",
       {{kind_font_style, 1, 0, 2, 0, 0}, text},
       {{kind_font_style, 1, 0, 2, 0, 0}, text},
       2},
      {"interleaved kinds replaced before use",
       {{kind_write_mode, 1}, {kind_color, 2}, {kind_write_mode, 1}, {kind_color, 3}, line},
       {{kind_write_mode, 1}, {kind_color, 3}, line},
       3},
      {"button style used by a button",
       {{kind_button_style, 1}, {kind_button_style, 1}, {kind_button, 0}},
       {{kind_button_style, 1}, {kind_button, 0}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedList list{};
    fill(&list, c.scene);
    int32_t removed = optimize_scene(&list, 1);
    EXPECT_EQ(contents(&list), c.kept);
    // For the repeated colour this is 4 objects less 3 kept, so 1 removed.
    EXPECT_EQ(removed, int32_t(c.scene.size() - c.kept.size()));
    EXPECT_EQ(list.count, c.kept.size());
    EXPECT_EQ(optimizer_passes, c.passes);
    clear(&list);
  }
}

TEST(Optimizer, TheInteractiveEntryReportsItsResult) {
  platform::MessageOutput old = platform::set_message_output({record_box, nullptr, nullptr});
  struct Case {
    Objects scene;
    std::string message;
  } cases[] = {
      {{}, "637 There is no Scene to optimize"},
      {{line}, "639 The scene is already optimized"},
      {{{kind_color, 1}, line}, "639 The scene is already optimized"},
      {{line, {kind_color, 1}}, "638 1 command was removed in 3 passes"},
      {{{kind_color, 1}, {kind_color, 2}, {kind_color, 3}, line},
       "638 2 commands were removed in 3 passes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    g_boxes.clear();
    LinkedList list{};
    fill(&list, c.scene);
    optimize_scene(&list, 0);
    EXPECT_EQ(g_boxes, std::vector<std::string>{c.message});
    clear(&list);
  }
  // The same scene that gives a 638 message above is run with 1 as the second argument: it still
  // returns 1 but shows no box.
  g_boxes.clear();
  LinkedList quiet{};
  fill(&quiet, {line, {kind_color, 1}});
  EXPECT_EQ(optimize_scene(&quiet, 1), 1);
  EXPECT_TRUE(g_boxes.empty());
  clear(&quiet);
  platform::set_message_output(old);
}

TEST(Optimizer, ThousandsAreGroupedInTheMessage) {
  platform::MessageOutput old = platform::set_message_output({record_box, nullptr, nullptr});
  LinkedList list{};
  Objects scene;
  // Only the last of the 1234 colours reaches the line, so 1233 are removed, enough to need a
  // comma in the message.
  for (int i = 0; i < 1234; ++i) scene.push_back({kind_color, i % 16});
  scene.push_back(line);
  fill(&list, scene);
  g_boxes.clear();
  EXPECT_EQ(optimize_scene(&list, 0), 1233);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"638 1,233 commands were removed in 3 passes"});
  clear(&list);
  platform::set_message_output(old);
}

// Kept outside the test because the hook lambdas capture nothing. They are never reset, so the
// checks below read running totals.
int g_first = 0, g_finished = 0, g_redraws = 0;

TEST(Optimizer, HooksRunOnlyWhenSomethingIsRemoved) {
  platform::MessageOutput old = platform::set_message_output({record_box, nullptr, nullptr});
  optimizer_hooks = {[] { ++g_first; }, [] { ++g_finished; }, [] { ++g_redraws; }};
  LinkedList list{};
  fill(&list, {line});
  optimize_scene(&list, 0);
  EXPECT_EQ(g_first + g_finished + g_redraws, 0);
  // The list still holds the line, so both colours come after the last drawing object and are
  // unused. Two removals in one run call each hook once, not once per object.
  fill(&list, {{kind_color, 1}, {kind_color, 2}});
  optimize_scene(&list, 0);
  EXPECT_EQ(g_first, 1);
  EXPECT_EQ(g_finished, 1);
  EXPECT_EQ(g_redraws, 1);
  fill(&list, {{kind_color, 1}});
  optimize_scene(&list, 1);
  EXPECT_EQ(g_redraws, 1);  // the silent entry never redraws
  // The hooks are global and would otherwise keep counting in later tests.
  optimizer_hooks = {};
  clear(&list);
  platform::set_message_output(old);
}

}  // namespace
