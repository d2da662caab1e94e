#include <gtest/gtest.h>
#include "platform/tween/Tweener.h"
TEST(Tweener, Placeholder) { EXPECT_EQ(platform::ease(platform::Ease::Linear, 0.5f), 0.5f); }
