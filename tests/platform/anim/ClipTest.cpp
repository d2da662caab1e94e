#include <gtest/gtest.h>

#include "platform/anim/ClipLibrary.h"

TEST(Clip, Placeholder) { EXPECT_TRUE(platform::ClipLibrary::builtin().contains("walk")); }
