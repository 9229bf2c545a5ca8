/*
 * Checks the linked list, the global Scene built on it, the searches and comparisons over its
 * objects, and a few helpers for numbers, device names and file lookup. Tests on the SceneStore
 * fixture start with an empty Scene and have message boxes and beeps recorded in g_boxes and
 * g_tones, so they can check both what a failed add reports and what it leaves behind.
 * store_fail_allocation(n) makes a chosen later allocation fail and -1 turns that off. Nearly
 * every failure check asks the same thing: that the list is linked and counted as it was before
 * the call.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/message_hook.h"
#include "platform/speaker.h"
#include "scene/command_table.h"

namespace {

// Topic and text stay apart so that the number can be matched exactly and the text by its
// beginning.
struct Heard {
  int topic;
  std::string text;
};
std::vector<Heard> g_boxes;
std::vector<int> g_tones;  // ms of each tone: 25 short, 75 error

// The text is copied into a std::string, so the record does not depend on the caller's buffer
// after the call.
void record_box(int topic, const char* text) { g_boxes.push_back({topic, text}); }
void record_tone(int /*hz*/, int ms) { g_tones.push_back(ms); }

// Each test starts and ends with an empty, unmodified Scene and records messages and beeps.
class SceneStore : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_clear();
    // scene_clear does not reset this flag, so it is set by hand after the clear.
    scene_modified = 0;
    g_boxes.clear();
    g_tones.clear();
    old_messages_ = platform::set_message_output({record_box, nullptr, nullptr});
    old_speaker_ = platform::set_speaker_output({record_tone, nullptr});
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early, perhaps with a failure still armed; turning it off here
    // keeps it from reaching the next test.
    store_fail_allocation(-1);
    scene_clear();
    scene_modified = 0;
    platform::set_message_output(old_messages_);
    platform::set_speaker_output(old_speaker_);
  }
  platform::MessageOutput old_messages_{};
  platform::SpeakerOutput old_speaker_{};
};

// Gives null for an index past the end, because list_nth does.
SceneObject* object_at(uint32_t index) {
  ListNode* node = list_nth(Scene.head, index);
  return node ? static_cast<SceneObject*>(node->payload) : nullptr;
}

// Makes a heap copy for lists whose payloads are freed by list_clear with 1; a string literal
// could not be freed. It calls malloc directly, so it does not use up a failure armed with
// store_fail_allocation.
char* dup(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Follows only the next links and puts a comma between payloads, none after the last. The payloads
// must be strings.
std::string joined(const LinkedList& list) {
  std::string out;
  for (ListNode* node = list.head; node; node = node->next) {
    out += static_cast<const char*>(node->payload);
    out += node->next ? "," : "";
  }
  return out;
}

}  // namespace

// Covers removing the only node, removing the head of two, and appending after each, since these
// are the cases where head or tail has to change.
TEST(LinkedListOps, AppendAndRemoveKeepHeadTailAndCount) {
  LinkedList list{};
  int a = 1, b = 2, c = 3;
  ListNode* first = list_append(&list, &a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.head, first);
  EXPECT_EQ(list.tail, first);
  EXPECT_EQ(list.count, 1u);
  // The payloads are local integers, so the last argument must be 0; a 1 asks for the payload to
  // be freed.
  EXPECT_EQ(list_remove(&list, first, 0), 1);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0u);

  ListNode* head = list_append(&list, &a);
  ListNode* tail = list_append(&list, &b);
  EXPECT_EQ(list_remove(&list, head, 0), 1);
  EXPECT_EQ(list.head, tail);
  EXPECT_EQ(tail->prev, nullptr);
  EXPECT_EQ(list.count, 1u);

  ListNode* last = list_append(&list, &c);
  EXPECT_EQ(list_nth(list.head, 0), list.head);
  EXPECT_EQ(list_nth(list.head, 1), last);
  EXPECT_EQ(list_nth(list.head, 2), nullptr);
  EXPECT_EQ(list_count(&list), 2u);
  // The return value is the number of nodes dropped.
  EXPECT_EQ(list_clear(&list, 0), 2u);
  EXPECT_EQ(list_count(&list), 0u);
  EXPECT_EQ(list.head, nullptr);
}

// A null list, a null node and a node offered to an empty list all give 0 or null, so callers need
// no check of their own before these calls.
TEST(LinkedListOps, NullAndEmptyListsAreRefused) {
  LinkedList empty{};
  ListNode stray{};
  EXPECT_EQ(list_remove(nullptr, &stray, 0), 0);
  EXPECT_EQ(list_remove(&empty, nullptr, 0), 0);
  EXPECT_EQ(list_remove(&empty, &stray, 0), 0);
  EXPECT_EQ(list_clear(nullptr, 1), 0u);
  EXPECT_EQ(list_clear(&empty, 1), 0u);
  EXPECT_EQ(list_count(nullptr), 0u);
  EXPECT_EQ(list_nth(nullptr, 0), nullptr);
}

TEST(LinkedListOps, InsertSortedIsBytewiseAndStableForEqualKeys) {
  LinkedList list{};
  // The order makes inserts land in an empty list, at the head, in the middle and at the tail:
  // Bravo goes before delta, alpha between them, and zulu last.
  for (const char* name : {"delta", "Bravo", "alpha", "charlie", "alpha", "zulu"}) {
    ASSERT_NE(list_insert_sorted(&list, dup(name)), nullptr);
  }
  // Upper case sorts before lower case; an equal key goes before the one already there.
  EXPECT_EQ(joined(list), "Bravo,alpha,alpha,charlie,delta,zulu");
  EXPECT_EQ(list.tail->prev->next, list.tail);
  EXPECT_EQ(list.count, 6u);
  EXPECT_EQ(list_clear(&list, 1), 6u);
}

// Both lists stay whole, with head, tail and count right, wherever the node lands.
TEST(LinkedListOps, MoveBeforeRelinksBetweenAndWithinLists) {
  LinkedList from{}, to{};
  for (const char* name : {"a", "b", "c"}) list_append(&from, dup(name));
  for (const char* name : {"x", "y"}) list_append(&to, dup(name));
  // Trace of the four moves, starting from a,b,c and x,y: the target becomes a,x,y, then a,x,y,c,
  // then a,x,y,b,c while the source runs empty. The last move lifts x over a and gives x,a,y,b,c.
  list_move_before(&from, from.head, &to, to.head);    // first to first
  list_move_before(&from, from.tail, &to, nullptr);    // last to the tail
  list_move_before(&from, from.head, &to, to.tail);    // the only one, before the tail
  list_move_before(&to, to.head->next, &to, to.head);  // within one list
  EXPECT_EQ(joined(from), "");
  EXPECT_EQ(from.count, 0u);
  EXPECT_EQ(from.tail, nullptr);
  EXPECT_EQ(joined(to), "x,a,y,b,c");
  EXPECT_EQ(to.count, 5u);
  EXPECT_EQ(to.head->prev, nullptr);
  EXPECT_EQ(to.tail->next, nullptr);
  EXPECT_EQ(to.tail->prev->next, to.tail);
  // joined sees only the next links, so a second walk from the tail is needed to prove that the
  // prev links agree.
  std::string backward;
  for (ListNode* n = to.tail; n; n = n->prev) backward += static_cast<const char*>(n->payload);
  EXPECT_EQ(backward, "cbyax");
  list_clear(&to, 1);
}

TEST(LinkedListOps, FailedNodeAllocationChangesNothing) {
  LinkedList list{};
  char* text = dup("x");
  store_fail_allocation(0);
  EXPECT_EQ(list_append(&list, text), nullptr);
  // The failure is armed again because the count runs from the moment it is set, and the first
  // call has already met it.
  store_fail_allocation(0);
  EXPECT_EQ(list_insert_sorted(&list, text), nullptr);
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.head, nullptr);
  // A refused insert does not take over the payload, so the caller still has to free it.
  std::free(text);
}

TEST_F(SceneStore, AddsAppendAtTheTailAndOwnCopies) {
  int16_t values[] = {1, 2, 3, 4};
  ASSERT_EQ(scene_add(kind_rectangle, 4, values), 1);
  // Changing the caller's array after the add shows that the object holds a copy. The next command
  // is added later and therefore does see 99.
  values[0] = 99;
  char text[] = "hello";
  ASSERT_EQ(scene_add_command(kind_text_at, 2, values, text), 1);
  text[0] = 'j';
  ASSERT_EQ(scene_add_text(kind_text, "words", -1), 1);
  ASSERT_EQ(scene_add_bare(kind_erase_view), 1);
  ASSERT_EQ(Scene.count, 4u);

  SceneObject* rect = object_at(0);
  EXPECT_EQ(rect->kind, kind_rectangle);
  EXPECT_EQ(rect->count, 4);
  EXPECT_EQ(rect->values[0], 1);
  EXPECT_EQ(rect->text, nullptr);
  EXPECT_STREQ(object_at(1)->text, "hello");
  EXPECT_EQ(object_at(1)->values[0], 99);
  SceneObject* t = object_at(2);
  // A text object has count -1 and no array, so a loop from 0 up to count does nothing on it.
  EXPECT_EQ(t->count, -1);
  EXPECT_EQ(t->values, nullptr);
  EXPECT_STREQ(t->text, "words");
  SceneObject* bare = object_at(3);
  EXPECT_EQ(bare->count, 0);
  EXPECT_EQ(bare->values, nullptr);
  EXPECT_EQ(bare->text, nullptr);
  EXPECT_EQ(Scene.tail->payload, bare);
}

// An editor gives an object a longer array and a new text the way it owns them: the old ones
// go back to the store, and freeing the object frees the new ones (the address sanitizer
// watches both).
TEST_F(SceneStore, AnObjectsArrayAndTextCanBeReplaced) {
  const int16_t values[] = {1, 2, 3, 4};
  ASSERT_EQ(scene_add_command(kind_polygon, 4, values, "old"), 1);
  SceneObject* object = object_at(0);
  // The new array comes from store_alloc because the object will later release it like any array
  // the store gave it.
  auto* longer = static_cast<int16_t*>(store_alloc(6 * sizeof(int16_t)));
  ASSERT_NE(longer, nullptr);
  for (int i = 0; i < 6; ++i) longer[i] = int16_t(10 + i);
  store_free(object->values);
  object->values = longer;
  // The count has to change along with the array, since code that reads the values takes its limit
  // from it.
  object->count = 6;
  store_free(object->text);
  // Three letters and the terminating zero make 4 bytes, and the copy below brings the zero along.
  object->text = static_cast<char*>(store_alloc(4));
  ASSERT_NE(object->text, nullptr);
  std::memcpy(object->text, "new", 4);
  EXPECT_EQ(object_at(0)->values[5], 15);
  scene_clear();
  EXPECT_EQ(Scene.count, 0u);
}

// scene_add and scene_add_command set the flag; the values, text and bare forms leave it alone, so
// code that edits through those must set it itself.
TEST_F(SceneStore, OnlyEditingAddsMarkTheSceneModified) {
  int16_t values[] = {15};
  struct Case {
    const char* name;
    // Lambdas without captures convert to this pointer type, which lets functions with different
    // parameters share one table.
    int (*add)(const int16_t*);
    int marks;
  } cases[] = {
      {"scene_add", [](const int16_t* v) { return scene_add(kind_color, 1, v); }, 1},
      {"scene_add_values", [](const int16_t* v) { return scene_add_values(kind_color, 1, v); }, 0},
      {"scene_add_text", [](const int16_t*) { return scene_add_text(kind_text, "t", -1); }, 0},
      {"scene_add_command",
       [](const int16_t* v) { return scene_add_command(kind_text_at, 1, v, "t"); }, 1},
      {"scene_add_bare", [](const int16_t*) { return scene_add_bare(kind_erase_view); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, because a flag left at 1 by the one before would look like a mark made
    // by an add that makes none.
    scene_modified = 0;
    EXPECT_EQ(c.add(values), 1);
    EXPECT_EQ(scene_modified, c.marks);
  }
}

// A command treats an empty text like a null one and stores null, while scene_add_text keeps the
// empty string as a real text.
TEST_F(SceneStore, EmptyCommandTextIsNotKept) {
  int16_t values[] = {0, 0};
  ASSERT_EQ(scene_add_command(kind_text_at, 2, values, ""), 1);
  ASSERT_EQ(scene_add_command(kind_text_at, 2, values, nullptr), 1);
  EXPECT_EQ(object_at(0)->text, nullptr);
  EXPECT_EQ(object_at(1)->text, nullptr);
  ASSERT_EQ(scene_add_text(kind_text, "", -1), 1);
  EXPECT_STREQ(object_at(2)->text, "");
}

// One circle is already in the Scene, so a failed add has a tail it could damage. The wanted
// figures are bytes: 3 values of 2 bytes make 6, "abc" with its zero makes 4, "abcd" makes 5, and
// 2 values make 4.
TEST_F(SceneStore, FailedAddsLeaveTheSceneAsItWasAndSayWhy) {
  int16_t values[] = {10, 20, 30};
  ASSERT_EQ(scene_add_values(kind_circle, 3, values), 1);
  ListNode* before_tail = Scene.tail;

  // fail: which allocation from now fails (0 record, 1 node, 2 text or values, 3 values).
  struct Case {
    const char* name;
    int fail;
    int (*add)(const int16_t*);
    int topic;
    // Only the start of the message, since the amount of free memory that may follow differs from
    // run to run.
    const char* words;
    // scene_add gives the error tone, the values, text and bare forms the short one, and
    // scene_add_command stays silent.
    std::vector<int> tones;
  } cases[] = {
      {"add record",
       0,
       [](const int16_t* v) { return scene_add(kind_circle, 3, v); },
       321,
       "Not enough Memory for Graphics Object.  ",
       {75}},
      {"add node",
       1,
       [](const int16_t* v) { return scene_add(kind_circle, 3, v); },
       321,
       "Not enough Memory for Graphics Object.  ",
       {75}},
      {"add values",
       2,
       [](const int16_t* v) { return scene_add(kind_circle, 3, v); },
       322,
       "Not enough Memory for Graphics Values.  Wanted 6",
       {75}},
      {"read values",
       2,
       [](const int16_t* v) { return scene_add_values(kind_circle, 3, v); },
       322,
       "Not enough Memory for Graphics Values.  Wanted 6",
       {25}},
      {"text record",
       0,
       [](const int16_t*) { return scene_add_text(kind_text, "abc", -1); },
       321,
       "Not enough Memory for Text Object.  ",
       {25}},
      {"text data",
       2,
       [](const int16_t*) { return scene_add_text(kind_text, "abc", -1); },
       322,
       "Not enough Memory for Text Data.  Wanted 4",
       {25}},
      {"command record",
       0,
       [](const int16_t* v) { return scene_add_command(kind_text_at, 2, v, "abcd"); },
       321,
       "Not enough Memory for Graphics Command.  ",
       {}},
      {"command text",
       2,
       [](const int16_t* v) { return scene_add_command(kind_text_at, 2, v, "abcd"); },
       322,
       "Not enough Memory for Text Segment.  Wanted 5",
       {}},
      {"command values",
       3,
       [](const int16_t* v) { return scene_add_command(kind_text_at, 2, v, "abcd"); },
       322,
       "Not enough Memory for Graphics Values.  Wanted 4",
       {}},
      {"bare record",
       0,
       [](const int16_t*) { return scene_add_bare(kind_erase_view); },
       321,
       "Not enough Memory for Graphics Object.  ",
       {25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_boxes.clear();
    g_tones.clear();
    scene_modified = 0;
    store_fail_allocation(c.fail);
    EXPECT_EQ(c.add(values), 0);
    // Turned off before the checks, so that a failure which was never reached cannot strike a
    // later allocation.
    store_fail_allocation(-1);
    EXPECT_EQ(Scene.count, 1u);
    EXPECT_EQ(list_count(&Scene), 1u);
    // When the text or values fail, the record and the node have already been allocated, so the
    // add must undo its own work. The old tail has to be last again and point to nothing.
    EXPECT_EQ(Scene.tail, before_tail);
    EXPECT_EQ(before_tail->next, nullptr);
    EXPECT_EQ(scene_modified, 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].topic, c.topic);
    // Searching backward from position 0 can only match at the very start, so a result of 0 means
    // that the message begins with these words.
    EXPECT_EQ(g_boxes[0].text.rfind(c.words, 0), 0u) << g_boxes[0].text;
    EXPECT_EQ(g_tones, c.tones);
  }
}

// A size of 0 selects the general message, topic 321, which names only the free memory. Any other
// size used here gives topic 322 and states the bytes wanted.
TEST_F(SceneStore, ReportNoMemoryFormats) {
  report_no_memory(0, "Thing");
  report_no_memory(1234, "Thing");
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0].topic, 321);
  EXPECT_EQ(g_boxes[1].topic, 322);
  // "%ld bytes free" and "(%ld left)" end the two texts (unless cut at 60 characters).
  long free_bytes = 0;
  // sscanf returns 1 only if the words before the number match and a number follows, which checks
  // the format without knowing the figure.
  EXPECT_EQ(std::sscanf(g_boxes[0].text.c_str(), "Not enough Memory for Thing.  %ld bytes free",
                        &free_bytes),
            1);
  long wanted = 0;
  EXPECT_EQ(
      std::sscanf(g_boxes[1].text.c_str(), "Not enough Memory for Thing.  Wanted %ld (", &wanted),
      1);
  EXPECT_EQ(wanted, 1234);
  // A long name leaves no room for the free figure: the text is whole, never cut in a number.
  // (48 characters before the figure, which a megabyte free already makes 7 digits long.)
  report_no_memory(8, "Graphics Values");
  ASSERT_EQ(g_boxes.size(), 3u);
  // With a 7-digit figure, the part in brackets and its leading space would add 15 characters to
  // these 48, giving 63, more than the 60 allowed.
  EXPECT_EQ(g_boxes[2].text, "Not enough Memory for Graphics Values.  Wanted 8");
}

TEST_F(SceneStore, ClearFreesEverythingAndZeroesTheHeader) {
  int16_t values[] = {1, 2};
  ASSERT_EQ(scene_add(kind_move, 2, values), 1);
  ASSERT_EQ(scene_add_command(kind_text_at, 2, values, "x"), 1);
  scene_clear();
  EXPECT_EQ(Scene.count, 0u);
  EXPECT_EQ(Scene.head, nullptr);
  EXPECT_EQ(Scene.tail, nullptr);
  EXPECT_EQ(scene_modified, 1);  // only loads, New Scene and undo clear it
  // Freeing a null object is accepted and returns 0.
  EXPECT_EQ(object_free(nullptr), 0);
}

// Each search tests the starting node first and then moves one way until it finds a match, meets a
// stop kind or runs out of nodes. The last two both give null, so the result does not tell them
// apart.
TEST_F(SceneStore, SearchesWalkFromTheStartInclusive) {
  int16_t v[] = {1, 1, 1, 1};
  // 0 c, 1 L, 2 S, 3 B, 4 c, 5 T
  scene_add_values(kind_color, 1, v);
  scene_add_values(kind_line, 4, v);
  scene_add_values(kind_fill_style, 2, v);
  scene_add_values(kind_bar, 4, v);
  scene_add_values(kind_color, 1, v);
  scene_add_text(kind_text, "t", -1);
  ListNode* n[6];
  for (uint32_t i = 0; i < 6; ++i) n[i] = list_nth(Scene.head, i);

  EXPECT_EQ(find_kind(n[0], kind_color, search_forward), n[0]);
  EXPECT_EQ(find_kind(n[1], kind_color, search_forward), n[4]);
  // Going backward from the bar skips the nearer colour at index 4, which lies ahead of the start.
  EXPECT_EQ(find_kind(n[3], kind_color, search_backward), n[0]);
  EXPECT_EQ(find_kind(n[5], kind_pixel, search_backward), nullptr);
  // With two kinds, whichever comes first wins: the fill style at 2 is met before the bar at 3.
  EXPECT_EQ(find_kind(n[1], kind_bar, kind_fill_style, search_forward), n[2]);
  EXPECT_EQ(find_kind(nullptr, kind_color, search_forward), nullptr);

  // A colour command's search for a colour user finds the line.
  EXPECT_EQ(find_attribute(n[1], kind_color, attr_draw_color, search_forward), n[1]);
  // A fill search stops at the next colour command before reaching any later fill user.
  EXPECT_EQ(find_attribute(n[4], kind_fill_style, attr_fill_color, search_forward), nullptr);
  // The stop kind is tested first, even when the object would also match the mask.
  EXPECT_EQ(find_attribute(n[3], kind_bar, attr_fill_color, search_forward), nullptr);
  // Starting at the line, the fill style at 2 is a stop kind and ends the search before the bar at
  // 3, although the bar uses the fill.
  EXPECT_EQ(
      find_attribute(n[1], kind_fill_style, kind_custom_fill, attr_fill_color, search_forward),
      nullptr);
  // Neither stop kind is in this Scene and the bar itself uses the fill, so the search ends where
  // it began.
  EXPECT_EQ(
      find_attribute(n[3], kind_custom_fill, kind_line_style, attr_fill_color, search_forward),
      n[3]);
  EXPECT_EQ(find_attribute(n[5], kind_line_home, attr_text_font, search_backward), n[5]);
  // The bar at 3 and the fill style at 2 are passed over, as neither matches the line style mask;
  // the line at 1 does.
  EXPECT_EQ(find_attribute(n[4], kind_line_home, attr_line_style, search_backward), n[1]);
}

// The result depends on argument order: texts are compared only if the first object has one, so
// null against "ho" is equal but "hi" against null is not. Objects without values never compare
// equal, even when they are identical.
TEST_F(SceneStore, ObjectEqualFollowsItsTextRules) {
  int16_t a[] = {1, 2};
  int16_t b[] = {1, 3};
  struct Obj {
    int kind;
    int count;
    const int16_t* values;
    const char* text;
  };
  struct Case {
    const char* name;
    Obj first, second;
    int equal;
  } cases[] = {
      {"same values", {kind_move, 2, a, nullptr}, {kind_move, 2, a, nullptr}, 1},
      {"other value", {kind_move, 2, a, nullptr}, {kind_move, 2, b, nullptr}, 0},
      {"other kind", {kind_move, 2, a, nullptr}, {kind_goto, 2, a, nullptr}, 0},
      {"other count", {kind_move, 2, a, nullptr}, {kind_move, 1, a, nullptr}, 0},
      {"no values",
       {kind_erase_view, 0, nullptr, nullptr},
       {kind_erase_view, 0, nullptr, nullptr},
       0},
      {"same texts", {kind_text_at, 2, a, "hi"}, {kind_text_at, 2, a, "hi"}, 1},
      {"other texts", {kind_text_at, 2, a, "hi"}, {kind_text_at, 2, a, "ho"}, 0},
      {"first without text", {kind_text_at, 2, a, nullptr}, {kind_text_at, 2, a, "ho"}, 1},
      {"only first has text", {kind_text_at, 2, a, "hi"}, {kind_text_at, 2, a, nullptr}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the Scene emptied, the head and the tail are exactly the two objects of this case.
    scene_clear();
    scene_add_command(c.first.kind, c.first.count, c.first.values, c.first.text);
    scene_add_command(c.second.kind, c.second.count, c.second.values, c.second.text);
    EXPECT_EQ(object_equal(Scene.head, Scene.tail), c.equal);
  }
  // Two "T" objects hold no values, so even identical ones differ.
  scene_clear();
  scene_add_text(kind_text, "same", -1);
  scene_add_text(kind_text, "same", -1);
  EXPECT_EQ(object_equal(Scene.head, Scene.tail), 0);
  // Two null nodes count as equal, while a null and a real node do not.
  EXPECT_EQ(object_equal(nullptr, nullptr), 1);
  EXPECT_EQ(object_equal(Scene.head, nullptr), 0);
  EXPECT_EQ(object_equal(nullptr, Scene.head), 0);
}

TEST_F(SceneStore, DuplicateMakesAnIndependentCopyOrNothing) {
  int16_t values[] = {5, 6};
  ASSERT_EQ(scene_add_command(kind_text_at, 2, values, "label"), 1);
  // A list other than the Scene receives the copy, which leaves the original where it was.
  LinkedList staged{};
  ASSERT_EQ(object_duplicate(&staged, Scene.head), 1);
  ASSERT_EQ(staged.count, 1u);
  SceneObject* original = object_at(0);
  SceneObject* copy = static_cast<SceneObject*>(staged.head->payload);
  EXPECT_NE(copy, original);
  // Separate arrays and texts matter because each object frees its own; sharing them would free
  // the same block twice.
  EXPECT_NE(copy->values, original->values);
  EXPECT_NE(copy->text, original->text);
  EXPECT_EQ(object_equal(staged.head, Scene.head), 1);
  // object_free releases the copy with its array and text, so list_clear is told with 0 not to
  // free the payload again.
  object_free(copy);
  list_clear(&staged, 0);

  // This object has both text and values, so a copy needs a record, a node, a text and an array.
  // Failing each of the four in turn must leave the other list empty.
  for (int fail = 0; fail < 4; ++fail) {
    SCOPED_TRACE(fail);
    store_fail_allocation(fail);
    EXPECT_EQ(object_duplicate(&staged, Scene.head), 0);
    store_fail_allocation(-1);
    EXPECT_EQ(staged.count, 0u);
    EXPECT_EQ(staged.head, nullptr);
  }
  EXPECT_EQ(object_duplicate(&staged, nullptr), 0);
}

TEST_F(SceneStore, DuplicateInTheSceneGoesImmediatelyBeforeTheOriginal) {
  // The copy must replay before the original, under the same attributes, not at the end.
  int16_t color[] = {4};
  int16_t line[] = {1, 2, 3, 4};
  struct Case {
    uint32_t index;  // of the object duplicated in the Scene c, L, c
    std::vector<int> kinds;
  } cases[] = {
      {0, {kind_color, kind_color, kind_line, kind_color}},
      {1, {kind_color, kind_line, kind_line, kind_color}},
      {2, {kind_color, kind_line, kind_color, kind_color}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    scene_clear();
    scene_add(kind_color, 1, color);
    scene_add(kind_line, 4, line);
    scene_add(kind_color, 1, color);
    ListNode* original = list_nth(Scene.head, c.index);
    ASSERT_EQ(object_duplicate(&Scene, original), 1);
    std::vector<int> kinds;
    for (ListNode* node = Scene.head; node; node = node->next) {
      kinds.push_back(static_cast<SceneObject*>(node->payload)->kind);
      // Each pair of neighbours is checked in both directions, since the walk itself uses only the
      // next links.
      if (node->next) {
        EXPECT_EQ(node->next->prev, node);
      }
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(Scene.count, 4u);
    // The kinds alone cannot tell the copy from the original. Looking back from the original's own
    // node proves that the copy was placed before it, even when the original used to be the head.
    ASSERT_NE(original->prev, nullptr);
    EXPECT_EQ(object_equal(original->prev, original), 1);
    EXPECT_EQ(Scene.head->prev, nullptr);
    EXPECT_EQ(Scene.tail->next, nullptr);
  }
  // Out of memory: the Scene keeps its three objects, linked as before.
  for (int fail = 0; fail < 3; ++fail) {
    SCOPED_TRACE(fail);
    scene_clear();
    scene_add(kind_color, 1, color);
    scene_add(kind_line, 4, line);
    scene_add(kind_color, 1, color);
    ListNode* middle = list_nth(Scene.head, 1);
    // These objects have no text, so three allocations, 0 to 2, cover a whole copy.
    store_fail_allocation(fail);
    EXPECT_EQ(object_duplicate(&Scene, middle), 0);
    store_fail_allocation(-1);
    EXPECT_EQ(Scene.count, 3u);
    EXPECT_EQ(Scene.head->next, middle);
    EXPECT_EQ(middle->prev, Scene.head);
  }
}

TEST(SceneUtilities, FormatGroupedInsertsCommas) {
  // The rows sit on both sides of each comma, with zeros that must be kept inside a group.
  // INT32_MIN is there because its size, 2,147,483,648, does not fit in int32_t, so it cannot
  // simply be negated in that type.
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1,000"},
      {-1234, "-1,234"},
      {1234567, "1,234,567"},
      {1000000, "1,000,000"},
      {INT32_MIN, "-2,147,483,648"},
      {INT32_MAX, "2,147,483,647"},
  };
  for (const Case& c : cases) EXPECT_STREQ(format_grouped(c.value), c.text);
  // Four results can be used together.
  const char* a = format_grouped(1);
  const char* b = format_grouped(22);
  const char* c = format_grouped(333);
  const char* d = format_grouped(4444);
  // Compared only after all four calls, so a buffer reused too early would show a later number in
  // an earlier result.
  EXPECT_STREQ(a, "1");
  EXPECT_STREQ(b, "22");
  EXPECT_STREQ(c, "333");
  EXPECT_STREQ(d, "4,444");
}

// Directories, a drive letter and the extension are ignored, and so is case; what remains must
// match a whole device name. PRNT and NULL are therefore ordinary names, and CON used as a
// directory does not count. COM5 is not treated as a device.
TEST(SceneUtilities, IsDeviceNameLooksAtTheBaseNameOnly) {
  struct Case {
    const char* path;
    int device;
  } cases[] = {
      {"NUL", 1},
      {"C:\\ART\\NUL.VGX", 1},
      {"sub/dir/nul.txt", 1},
      {"prn", 1},
      {"A:con", 1},
      {"lpt3.x", 1},
      {"clock$", 1},
      {"PRNT", 0},
      {"NULL.VGX", 0},
      {"CON\\PICTURE.VGX", 0},
      {"COM5", 0},
      {"", 0},
      {"C:\\", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(is_device_name(c.path), c.device);
  }
  EXPECT_EQ(is_device_name(nullptr), 0);
}

TEST(SceneUtilities, OpenOnSearchPathTriesDirectoriesInOrder) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(testing::TempDir()) / "canvora_search_path";
  // Removes anything an interrupted earlier run left behind, which could change which file is
  // found.
  fs::remove_all(root);
  fs::create_directories(root / "first");
  fs::create_directories(root / "second");
  fs::create_directories(root / "third");
  std::ofstream(root / "second" / "pic.vgx") << "second";
  std::ofstream(root / "third" / "PIC.VGX") << "third";

  std::string base = root.string();
  // The spellings differ in case from the directories on disk and use backslashes, so the lookup
  // has to cope with both. The first does not exist and the second is empty, and neither may end
  // the search.
  std::string dirs[] = {base + "\\MISSING\\", base + "\\FIRST\\", base + "\\Second\\",
                        base + "\\third\\"};
  LinkedList search{};
  // The nodes point into these strings, so dirs must outlive the list, and the list is later
  // cleared with 0.
  for (std::string& dir : dirs) ASSERT_NE(list_append(&search, dir.data()), nullptr);

  // Serves as input and output: it holds the bare name going in and the full path after a success,
  // so it needs room for both.
  char name[512] = "PIC.VGX";
  FILE* file = open_on_search_path(&search, name, sizeof name, "r");
  ASSERT_NE(file, nullptr);
  char content[16] = {};
  ASSERT_NE(std::fgets(content, sizeof content, file), nullptr);
  std::fclose(file);
  EXPECT_STREQ(content, "second");  // found without regard to case, first directory first
  // The path keeps the directory as the list spells it and the name as the caller gave it, not the
  // spelling on disk.
  EXPECT_EQ(std::string(name), dirs[2] + "PIC.VGX");

  char missing[512] = "NONE.VGX";
  EXPECT_EQ(open_on_search_path(&search, missing, sizeof missing, "r"), nullptr);
  // A failed search leaves the caller's name unchanged.
  EXPECT_STREQ(missing, "NONE.VGX");

  // A buffer too small for the second directory's path moves on to the next that fits.
  std::string small_name = "PIC.VGX";
  // Sized for exactly the third directory's path and its zero. "Second" has one letter more than
  // "third", so that path is one byte too long, and the file there must be passed over.
  std::vector<char> small(dirs[3].size() + small_name.size() + 1);
  std::memcpy(small.data(), small_name.c_str(), small_name.size() + 1);
  file = open_on_search_path(&search, small.data(), small.size(), "r");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(std::string(small.data()), dirs[3] + "PIC.VGX");

  EXPECT_EQ(open_on_search_path(nullptr, name, sizeof name, "r"), nullptr);
  list_clear(&search, 0);
  fs::remove_all(root);
}

// The sanitizers' allocator keeps no count that mallinfo2 reads, and holds freed blocks back on
// purpose.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, while GCC defines the macro tested first.
#define UNDER_SANITIZER 1
#endif
#endif

#ifndef UNDER_SANITIZER
TEST(StoreBlocks, AClearedSceneIsRefilledFromTheSameMemoryAndGivesItBack) {
  // About 9 MB of scene; the general allocator may keep a little of what was freed in its own
  // records, hence the small allowance.
  constexpr size_t k_allowance = 64 * 1024;
  auto fill = [] {
    // Together the three adds cover a short array, a long one and an array with a text, so blocks
    // of several sizes are freed and reused.
    const int16_t values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 0; i < 50000; ++i) {
      scene_add_values(kind_line, 4, values);
      scene_add_values(kind_palette, 16, values);
      scene_add_command(kind_text_at, 2, values, "Hello");
    }
  };
  auto in_use = [] {
    struct mallinfo2 info = mallinfo2();
    // Adds the blocks the allocator mapped separately to those in its ordinary heap, so that large
    // blocks are counted too.
    return info.uordblks + info.hblkhd;
  };
  // This test does not use the fixture, so it empties the global Scene itself before taking the
  // starting figure.
  scene_clear();
  size_t empty = in_use();
  fill();
  size_t first = in_use();
  // Shows that the figures really see the Scene's memory; otherwise the upper limits below would
  // hold without proving anything.
  EXPECT_GT(first, empty + 4 * 1000 * 1000);
  for (int round = 0; round < 4; ++round) {
    scene_clear();
    // The first limit shows that a clear gives the memory back, the second that a refill needs no
    // more than the first fill did. Four rounds let a small loss add up.
    EXPECT_LT(in_use(), empty + k_allowance) << "round " << round;
    fill();
    EXPECT_LT(in_use(), first + k_allowance) << "round " << round;
  }
  scene_clear();
}
#endif

namespace {

// The fingerprint follows every part of every object, and only those.
TEST_F(SceneStore, FingerprintChangesWithAnyPartOfAnyObject) {
  struct Object {
    int kind;
    std::vector<int16_t> values;
    const char* text;
  };
  using Objects = std::vector<Object>;
  const Objects base = {{kind_color, {4}, nullptr}, {kind_text_at, {8, 16}, "ab"}};
  struct Case {
    const char* name;
    Objects objects;
    // Says whether the fingerprint must equal that of base. The split text keeps the letters a and
    // b but spreads them over two objects, and the added value is a 0, so neither letters nor sums
    // alone would be enough.
    bool same;
  } cases[] = {
      {"the same objects", base, true},
      {"another value", {{kind_color, {5}, nullptr}, base[1]}, false},
      {"another kind", {{kind_fill_style, {4}, nullptr}, base[1]}, false},
      {"a value more", {{kind_color, {4, 0}, nullptr}, base[1]}, false},
      {"another text", {base[0], {kind_text_at, {8, 16}, "ac"}}, false},
      {"the text split", {{kind_color, {4}, "a"}, {kind_text_at, {8, 16}, "b"}}, false},
      {"no text and empty text", {base[0], {kind_text_at, {8, 16}, ""}}, false},
      {"the order", {base[1], base[0]}, false},
      {"an object fewer", {base[0]}, false},
  };
  auto fingerprint_of = [](const Objects& objects) {
    scene_clear();
    for (const Object& o : objects) {
      // Built field by field because scene_add_command would turn an empty text into null, and one
      // case needs to tell the two apart.
      SceneObject* made = scene_new_object();
      made->kind = int16_t(o.kind);
      made->count = int16_t(o.values.size());
      made->values = static_cast<int16_t*>(store_alloc(o.values.size() * sizeof(int16_t)));
      std::memcpy(made->values, o.values.data(), o.values.size() * sizeof(int16_t));
      if (o.text) made->text = strdup(o.text);
    }
    return scene_fingerprint(&Scene);
  };
  // The case with the same objects clears and rebuilds the Scene, so it can only match if the
  // fingerprint depends on content and not on where the objects lie in memory.
  const uint64_t expected = fingerprint_of(base);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fingerprint_of(c.objects) == expected, c.same);
  }
  scene_clear();
}

}  // namespace
