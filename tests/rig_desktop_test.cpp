// A test declared with DESKTOP 800x600 runs inside a desktop of that size.
#include <gtest/gtest.h>

#include "kavo_test.h"

TEST(RigDesktop, ScreenAndWorkArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.right, 800);
  EXPECT_EQ(work.bottom, 600);
}

// The desktop a program was started in is the one its children get.
TEST(RigDesktop, ChildProcessSharesTheDesktop) {
  kavo::Process peer;
  ASSERT_TRUE(peer.Start(kavo::PeerExe(), "window"));
  HWND w = peer.WaitWindow("KavoRigPeer");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetAncestor(w, GA_PARENT), GetDesktopWindow());
  DWORD code = 1;
  ASSERT_TRUE(peer.Quit(w, 5000, &code));
  EXPECT_EQ(code, 0u);
}
