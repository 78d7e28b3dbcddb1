// The message fuzz run: 20,000 messages of the safe set (the kinds of the
// wild-message rows, in random order and with random parameters) to the
// main window and to each dialog while it is open, from a fixed seed that
// is printed first. Afterwards the same sound outcome as every row.
//
// Each seed of kSeeds is two CTest entries (tests/CMakeLists.txt names it
// in KAVO_FUZZ_SEED): the main window's share and the dialogs' share
// (KAVO_FUZZ_PART = main or dialogs), each with a KAVO of its own, so that
// the suite's parallel run is not held up by one long seed. The dialogs'
// share draws the main window's messages first without sending them:
// every window gets the very messages of the seed's whole run. Other seeds
// are run by hand, whole, with
//   KAVO_FUZZ_SEEDS=1,2,3 ctest -R '^robust_fuzz_test$'
// A seed that once failed stays in both lists as a row of its own.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "dialogs_common.h"
#include "robust_common.h"

using namespace kavo;
using namespace robust;

namespace {

constexpr int kMessagesPerSeed = 20000;
constexpr int kCheckEvery = 1000;  // WM_NULL answered in 2 s this often

const unsigned kSeeds[] = {1996, 4711, 20261222};

struct Target {
  const char* what;
  WORD open_command;  // 0: the main window itself
  const wchar_t* caption;
  int messages;
};
const Target kTargets[] = {
    {"main window", 0, nullptr, 8000},
    {"Hotkey dialog", IDM_HOTKEY, dlgtest::kHotkeyCaption, 4000},
    {"Macro dialog", IDM_EDITMACRO, dlgtest::kMacroCaption, 4000},
    {"About dialog", IDM_ABOUT, dlgtest::kAboutCaption, 4000},
};
static_assert(8000 + 3 * 4000 == kMessagesPerSeed, "the messages of one seed");

struct Drawn {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// Commands that start programs, uninstall or quit; in the macro dialog also
// the two that store or delete the macro, which a user may do at will.
bool Excluded(const Target& target, int id) {
  if (!target.open_command)
    return id == IDM_INSTALLFONTS || id == IDM_UNINSTALL || id == IDM_QUIT;
  if (target.open_command == IDM_EDITMACRO) return id == IDOK || id == IDC_MACRODELETE;
  return false;
}

bool LaunchKey(unsigned vk) { return vk == VK_F9 || vk == VK_F11 || vk == VK_F12; }

// A coordinate: mostly in and around the window, sometimes anywhere.
int Coordinate(std::mt19937& rng) {
  if (rng() % 4 == 0) return int(short(rng() & 0xFFFF));
  return int(rng() % 800) - 100;
}

Drawn Draw(std::mt19937& rng, const Target& target, HWND sink) {
  static const WORD notifications[] = {0, 1, BN_CLICKED, CBN_SELCHANGE, CBN_DROPDOWN,
                                       CBN_CLOSEUP, EN_CHANGE, 0xFFFF};
  static const WPARAM size_types[] = {SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED,
                                      SIZE_MAXSHOW, SIZE_MAXHIDE, 77};
  static const LPARAM session_ends[] = {0, LPARAM(ENDSESSION_LOGOFF), LPARAM(ENDSESSION_CLOSEAPP)};
  for (;;) {
    switch (rng() % 11) {
      case 0: {
        int id = int(rng() % 1001);
        if (Excluded(target, id)) continue;
        WORD n = notifications[rng() % 8];
        LPARAM lp = rng() % 2 ? 0 : LPARAM(rng());
        return {WM_COMMAND, MAKEWPARAM(id, n), lp};
      }
      case 1:
        return {WM_CHAR, WPARAM(rng() % 0x10000), LPARAM(rng())};
      case 2: {
        unsigned vk = rng() % 256;
        if (LaunchKey(vk)) continue;
        return {WM_KEYDOWN, vk, LPARAM(rng() & 0x01FF00FF)};
      }
      case 3:
      case 4: {
        int x = Coordinate(rng), y = Coordinate(rng);
        return {rng() % 2 ? UINT(WM_LBUTTONDOWN) : UINT(WM_LBUTTONDBLCLK), MK_LBUTTON,
                MAKELPARAM(x, y)};
      }
      case 5: {
        WPARAM id = rng() % 0x10000;
        if (id == 1) continue;  // KAVO's own hotkey
        return {WM_HOTKEY, id, LPARAM(rng())};
      }
      case 6:
        return {WM_SIZE, size_types[rng() % 6], LPARAM(rng())};
      case 7:
        return {WM_ACTIVATE, MAKEWPARAM(rng() % 3, rng() % 2), rng() % 2 ? LPARAM(sink) : 0};
      case 8:
        // The font list is built anew each time, some 400 ms with every
        // character set: a few dozen per seed keep the run short.
        if (rng() % 16) continue;
        return {WM_FONTCHANGE, 0, 0};
      case 9:
        return {WM_ENDSESSION, rng() % 2, session_ends[rng() % 3]};
      default:
        return {WM_PAINT, 0, 0};
    }
  }
}

const char* Name(UINT msg) {
  switch (msg) {
    case WM_COMMAND: return "WM_COMMAND";
    case WM_CHAR: return "WM_CHAR";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_HOTKEY: return "WM_HOTKEY";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_FONTCHANGE: return "WM_FONTCHANGE";
    case WM_ENDSESSION: return "WM_ENDSESSION";
    default: return "WM_PAINT";
  }
}

// A checksum of a target's messages, printed by every part, whether it
// sends them or only draws them: the sink's handle, which differs from run
// to run, counts as 1.
struct Checksum {
  unsigned value = 2166136261u;
  void Add(const Drawn& d, HWND sink) {
    LPARAM lp = d.msg == WM_ACTIVATE && d.lp == LPARAM(sink) ? 1 : d.lp;
    for (unsigned part : {unsigned(d.msg), unsigned(d.wp), unsigned(lp)})
      value = (value ^ part) * 16777619u;
  }
};

struct Spent {
  int count = 0;
  DWORD ms = 0;
};

std::vector<unsigned> ParseSeeds(const char* text) {
  std::vector<unsigned> seeds;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ','))
    if (!item.empty()) seeds.push_back(unsigned(strtoul(item.c_str(), nullptr, 0)));
  return seeds;
}

// KAVO_FUZZ_SEEDS (by hand) before KAVO_FUZZ_SEED (the one of a CTest
// entry) before the whole list.
std::vector<unsigned> Seeds() {
  if (const char* text = getenv("KAVO_FUZZ_SEEDS")) return ParseSeeds(text);
  if (const char* text = getenv("KAVO_FUZZ_SEED")) return ParseSeeds(text);
  return std::vector<unsigned>(std::begin(kSeeds), std::end(kSeeds));
}

// Which targets get their messages: all of them unless KAVO_FUZZ_PART
// names the main window's share or the dialogs' share.
bool InPart(const Target& target) {
  if (getenv("KAVO_FUZZ_SEEDS")) return true;  // seeds run by hand go whole
  const char* part = getenv("KAVO_FUZZ_PART");
  if (!part || !*part) return true;
  return lstrcmpA(part, target.open_command ? "dialogs" : "main") == 0;
}

// The dialog of the target, opened when it is not (any more).
HWND OpenTarget(Kavo& kavo, const Target& target, HWND current) {
  if (!target.open_command) return kavo.main;
  if (current && IsWindow(current) && IsWindowVisible(current)) return current;
  DWORD pid = kavo.proc.pi.dwProcessId;
  if (!CloseDialogs(pid)) return nullptr;
  PostMessageA(kavo.main, WM_COMMAND, target.open_command, 0);
  return dlgtest::WaitDialog(pid, target.caption);
}

void RunSeed(unsigned seed) {
  printf("fuzz seed %u\n", seed);
  fflush(stdout);
  std::mt19937 rng(seed);
  ASSERT_TRUE(StoreGoodSettings());
  RegValue macro_before = StoredMacro();
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  Sink sink;
  ASSERT_TRUE(sink.Create());
  DWORD pid = kavo.proc.pi.dwProcessId;
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.what);
    Checksum sum;
    if (!InPart(target)) {
      for (int i = 0; i < target.messages; ++i) sum.Add(Draw(rng, target, sink.hwnd), sink.hwnd);
      printf("  %s: %d messages drawn, not sent (another part's), checksum %08x\n", target.what,
             target.messages, sum.value);
      continue;
    }
    DWORD start = GetTickCount();
    int closed = 0, opened = 0, brought_up = 0;
    HWND window = nullptr;
    std::map<std::string, Spent> spent;
    for (int i = 0; i < target.messages; ++i) {
      HWND now = OpenTarget(kavo, target, window);
      ASSERT_NE(now, nullptr) << "could not open it after message " << i;
      if (now != window) ++opened;
      window = now;
      if (!target.open_command) {
        // Every other thousand the window is up, as the hotkey leaves it;
        // otherwise it stays minimised with the sink in front. Keys and
        // pastes KAVO sends after minimising go to the sink either way.
        if ((i / kCheckEvery) % 2) {
          if (IsIconic(kavo.main) || GetForegroundWindow() != kavo.main) {
            kavo.BringUp();
            ++brought_up;
          }
        } else if (GetForegroundWindow() != sink.hwnd) {
          sink.MakeForeground();
        }
      }
      Drawn d = Draw(rng, target, sink.hwnd);
      sum.Add(d, sink.hwnd);
      DWORD before = GetTickCount();
      ASSERT_TRUE(DeliverTo(window, pid, d.msg, d.wp, d.lp, &closed))
          << "seed " << seed << ", message " << i << ": " << Name(d.msg) << " wParam 0x"
          << std::hex << d.wp << " lParam 0x" << d.lp << " not answered";
      Spent& kind = spent[Name(d.msg)];
      ++kind.count;
      kind.ms += GetTickCount() - before;
      if ((i + 1) % kCheckEvery == 0) {
        ASSERT_TRUE(kavo.proc.Running()) << "ended after message " << i;
        ASSERT_TRUE(AnswersMessages(kavo.main, 2000)) << "no answer after message " << i;
      }
    }
    ASSERT_TRUE(CloseDialogs(pid));
    printf("  %s: %d messages, checksum %08x, %d boxes and dialogs closed, opened %d times, "
           "brought up %d times, %lu ms;",
           target.what, target.messages, sum.value, closed, opened, brought_up,
           GetTickCount() - start);
    for (const auto& [name, kind] : spent) printf(" %s %d/%lu ms", name.c_str(), kind.count, kind.ms);
    printf("\n");
  }
  ExpectSoundEnd(kavo, macro_before);
}

TEST(MessageFuzz, EverySeedEndsSoundly) {
  std::vector<unsigned> seeds = Seeds();
  ASSERT_FALSE(seeds.empty());
  for (unsigned seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunSeed(seed);
  }
  printf("fuzz seeds: %zu, %d messages each\n", seeds.size(), kMessagesPerSeed);
}

}  // namespace
