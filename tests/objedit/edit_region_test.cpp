// The Edit Region tool's parts in-process: the vertex edits and their limits, the mapping to a
// new box, the selection form of the nearest-object search, and the boxes measured from the
// objects before.

#include "objedit/edit_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/command_table.h"
#include "support/editor_fixture.h"

namespace {

class EditRegionParts : public test_support::EditorScreen {
 protected:
  static ListNode* add(int kind, std::vector<int16_t> values, const char* text = nullptr) {
    EXPECT_EQ(scene_add_command(kind, int(values.size()), values.data(), text), 1);
    return Scene.tail;
  }
  static SceneObject& object(ListNode* n) { return *static_cast<SceneObject*>(n->payload); }
  static std::vector<int16_t> values(ListNode* n) {
    const SceneObject& o = object(n);
    return {o.values, o.values + o.count};
  }
};

std::vector<int16_t> polygon(int n) {
  std::vector<int16_t> v = {int16_t(n)};
  for (int k = 0; k < n; ++k) {
    v.push_back(int16_t(10 * k));
    v.push_back(int16_t(k % 2 ? 50 : 0));
  }
  return v;
}

TEST_F(EditRegionParts, VertexEditsKeepTheirLimitsAndAFailedAllocationChangesNothing) {
  ListNode* big = add(kind_polygon, polygon(255));
  EXPECT_EQ(InsertVertex(object(big), 3), 0);
  ListNode* two = add(kind_filled_polygon, polygon(2));
  EXPECT_EQ(DeleteVertex(object(two), 0), 0);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].topic, 589);
  EXPECT_EQ(messages()[0].text, "Cannot insert vertex");
  EXPECT_EQ(messages()[1].topic, 588);
  EXPECT_EQ(messages()[1].text, "Cannot delete vertex");
  EXPECT_EQ(values(big), polygon(255));
  EXPECT_EQ(values(two), polygon(2));

  ListNode* three = add(kind_polygon, polygon(3));
  for (int fail : {0, 1}) {
    SCOPED_TRACE(fail ? "delete" : "insert");
    messages().clear();
    store_fail_allocation(0);
    EXPECT_EQ(fail ? DeleteVertex(object(three), 1) : InsertVertex(object(three), 1), 0);
    store_fail_allocation(-1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("New Polygon"), std::string::npos) << messages()[0].text;
    EXPECT_EQ(values(three), polygon(3));
  }
  EXPECT_EQ(DeleteVertex(object(three), 1), 1);
  EXPECT_EQ(values(three), (std::vector<int16_t>{2, 0, 0, 20, 0}));
}

TEST(EditRegionMapping, MapToBoxPutsCornersOnCornersAndScalesBetween) {
  struct Case {
    EditBox a, b;
    int x, y, want_x, want_y;
  } cases[] = {
      {{10, 10, 20, 20}, {100, 200, 140, 260}, 10, 20, 100, 260},  // corners exactly
      {{10, 10, 20, 20}, {100, 200, 140, 260}, 13, 17, 112, 242},  // 3 x 4, 7 x 6
      {{10, 10, 20, 20}, {100, 200, 103, 202}, 19, 11, 102, 200},  // truncated toward the start
      {{10, 10, 10, 20}, {100, 200, 140, 260}, 10, 15, 100, 230},  // a flat old box
      {{10, 10, 20, 20}, {100, 200, 100, 260}, 15, 15, 100, 230},  // a flat new box
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    MapToBox(x, y, c.a, c.b);
    EXPECT_EQ(x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(y, c.want_y) << c.x << "," << c.y;
  }
}

// A rectangle offers all four corners to the search, not only its two stored ones; a search
// area leaves out what lies outside it.
TEST_F(EditRegionParts, TheSearchSeesBoxCornersAndKeepsToItsArea) {
  ListNode* rect = add(kind_rectangle, {0, 0, 100, 100});
  ListNode* pixel = add(kind_pixel, {95, 10});
  EXPECT_EQ(FindNearestObject(100, 0, Scene.head), rect);
  EXPECT_EQ(FindNearestObject(96, 10, Scene.head), pixel);
  EXPECT_EQ(FindNearestObject(100, 0, Scene.head, {50, 0, 99, 50}), pixel);
  EXPECT_EQ(FindNearestObject(100, 0, Scene.head, {200, 200, 300, 300}), nullptr);
  EXPECT_EQ(FindNearestObject(100, 0, rect->next), pixel);
  add(kind_color, {3});  // no points: never found
  EXPECT_EQ(FindNearestObject(100, 0, Scene.tail), nullptr);
}

TEST_F(EditRegionParts, TextAndButtonBoxesMeasureWithTheObjectsBefore) {
  ListNode* plain = add(kind_text_at, {10, 20}, "Hi");
  add(kind_font_style, {0, 0, 2, 0, 0});
  ListNode* large = add(kind_text_at, {10, 20}, "Hi");
  ListNode* empty = add(kind_text_at, {10, 20}, "");
  ListNode* bare = add(kind_button, {30, 40, 0, 0, 0, 0});
  add(kind_button_style, {50, 20, 2, 768, 3, 15, 0, 15, 8, 7, 0, 0, 15, 7, 0, 0, 0});
  ListNode* styled = add(kind_button, {30, 40, 0, 0, 0, 0});
  ListNode* cornered = add(kind_button, {30, 40, 90, 70, 0, 0});
  ListNode* reversed = add(kind_button, {90, 70, 30, 40, 0, 0});  // drawn normalised
  // A style that sizes by dragging gives a button without a second corner no size of its own.
  add(kind_button_style, {0, 20, 2, 768, 3, 15, 0, 15, 8, 7, 0, 0, 15, 7, 0, 0, 0});
  ListNode* unsized = add(kind_button, {30, 40, 0, 0, 0, 0});
  struct Case {
    ListNode* node;
    EditBox want;
  } cases[] = {
      {plain, {10, 20, 26, 28}}, {large, {10, 20, 42, 36}},  {empty, {10, 20, 10, 36}},
      {bare, {30, 40, 30, 40}},  {styled, {30, 40, 79, 59}}, {cornered, {30, 40, 90, 70}},
      {reversed, {30, 40, 90, 70}}, {unsized, {30, 40, 30, 40}},
  };
  for (const Case& c : cases) {
    const EditBox b = ObjectBox(c.node);
    EXPECT_EQ(std::vector<int>({b.x0, b.y0, b.x1, b.y1}),
              std::vector<int>({c.want.x0, c.want.y0, c.want.x1, c.want.y1}));
  }
}

}  // namespace
