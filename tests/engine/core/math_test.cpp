/*
 * Checks reading and writing of HTML colours and that a 2D transform's inverse undoes it.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {

TEST(ColorTest, HtmlRoundTripsAndRejectsGarbage) {
  struct Case {
    const char* text;
    bool ok;
    const char* back;
  } cases[] = {{"#e667a3", true, "#e667a3"}, {"E667A3", true, "#e667a3"}, {"#fff", true, "#ffffff"},
               {"#12345", false, ""},        {"#gg0000", false, ""},      {"", false, ""},
               {"#112233445", false, ""}};
  for (auto& c : cases) {
    auto col = Color::from_html(c.text);
    ASSERT_EQ(col.has_value(), c.ok) << c.text;
    // Output is normalised to lower case and six digits for these opaque colours: "#fff" comes
    // back as "#ffffff".
    if (c.ok) {
      EXPECT_EQ(col->to_html(), c.back);
    }
  }
}

TEST(Transform2DTest, InverseUndoesTransform) {
  auto t = Transform2D::make({10, 20}, 0.7f, {2, 3});
  Vector2 p{5, -4};
  // Compared approximately, since rotation and scaling round.
  EXPECT_TRUE(t.affine_inverse().xform(t.xform(p)).is_equal_approx(p));
}

}  // namespace engine
