// KAVO starts with Windows on the NT family: installed in one session of
// the prefix, found running from its folder in the next one, which the rig
// (rig/session.sh) opens in between with "wineserver -k" and "wineboot",
// and removed again there through Wine's list of programs.
#include "setup_common.h"

using namespace setuptest;

namespace {

// The first session: installed and left so, as a user logs off afterwards.
class SessionInstall : public NtSetupTest {
protected:
  void TearDown() override { SetupFlowTest::TearDown(); }
};

TEST_F(SessionInstall, InstallAndLeaveIt) {
  InstalledKavo installed;
  InstallAndExpectKavoRunning(&installed);
  installed.process = nullptr;  // it stays for the end of the session
}

// The next session: the Run value has started KAVO from the user's folder.
TEST(NewSession, StartsKavoFromTheRunValueAndItCanBeRemoved) {
  std::string program = NtProgramDir() + "\\KAVO.exe";
  HWND window = nullptr;
  ASSERT_TRUE(kavo::PumpUntil([&] { return (window = FindWindowA(kavo::kMainClass, NULL)) != nullptr; },
                              30000))
      << "no KAVO after the new session started";
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  ASSERT_NE(process, (HANDLE)NULL);
  char image[MAX_PATH] = "";
  DWORD size = MAX_PATH;
  EXPECT_TRUE(QueryFullProcessImageNameA(process, 0, image, &size));
  EXPECT_EQ(Lower(image), Lower(program));
  EXPECT_TRUE(kavo::AnswersMessages(window, 5000));

  kavo::Process uninstaller;
  ASSERT_TRUE(uninstaller.Start(SystemDirectory() + "\\uninstaller.exe", "--remove KAVO"));
  Box box;
  ASSERT_TRUE(WaitAnyBox("KAVO - Uninstall", &box));
  Answer(box, IDYES);
  EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0) << "KAVO did not end";
  CloseHandle(process);
  EXPECT_TRUE(kavo::PumpUntil([&] {
    return !FileExists(program) && !kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey) &&
           !kavo::ReadValue(HKEY_CURRENT_USER, RunKey, "KAVO").exists && KavoProcesses().empty();
  }, 30000));
}

}  // namespace
