/*
 * Start-up begins at the boot scene; two frames then reach logo loading, then the logo.
 */
#include <gtest/gtest.h>

#include "shell/frame_loop.h"
#include "shell/game_state.h"

TEST(FrameLoop, BootReachesLogo) {
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(gSceneState, SceneBoot);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogoLoad);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogo);
}
