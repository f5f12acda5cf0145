// The soak of the real R412_PWM_Utility.exe under Wine.
//
//   r412_soak --program <exe> --work <folder> --part session|starts
//             [--actions N] [--starts N] [--seed N]
//
// Paths are Windows paths (under Wine, Z: is the Unix root). "session" plays
// N random actions (default 10000) on one running program; "starts" starts it
// N times in a row (default 200). The seed, printed first, repeats a session.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak.h"

namespace {

struct Arguments {
  e2e::SoakOptions options;
  std::string part;
  bool valid = true;
};

bool Number(const std::string& text, unsigned long long& value) {
  char* end = nullptr;
  value = std::strtoull(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0';
}

Arguments Parse(int argc, char** argv) {
  Arguments arguments;
  arguments.options.seed = GetTickCount();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    unsigned long long number = 0;
    if (name == "--program") {
      arguments.options.run.exe = value;
    } else if (name == "--work") {
      arguments.options.run.workFolder = value;
    } else if (name == "--part") {
      arguments.part = value;
    } else if (name == "--actions" && Number(value, number)) {
      arguments.options.actions = static_cast<long>(number);
    } else if (name == "--starts" && Number(value, number)) {
      arguments.options.starts = static_cast<int>(number);
    } else if (name == "--seed" && Number(value, number)) {
      arguments.options.seed = static_cast<unsigned>(number);
    } else {
      arguments.valid = false;
    }
  }
  if (argc % 2 == 0 || arguments.options.run.exe.empty() || arguments.options.run.workFolder.empty() ||
      (arguments.part != "session" && arguments.part != "starts")) {
    arguments.valid = false;
  }
  return arguments;
}

// Under Wine a crash opens a dialog that would hold the crashed program until
// the deadline; without it Wine prints the crash report and the program ends.
void NoCrashDialog() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  const DWORD show = 0;
  RegSetValueExA(key, "ShowCrashDialog", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&show), sizeof show);
  RegCloseKey(key);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments = Parse(argc, argv);
  if (!arguments.valid) {
    std::fprintf(stderr,
                 "usage: r412_soak --program <exe> --work <folder> --part session|starts [--actions N] [--starts N] "
                 "[--seed N]\n");
    return 2;
  }
  CreateDirectoryA(arguments.options.run.workFolder.c_str(), nullptr);
  NoCrashDialog();
  if (!e2e::WaitForNotificationArea()) {
    std::printf("the notification area takes no icons\n");
    return 1;
  }

  const e2e::SoakOptions& options = arguments.options;
  const DWORD began = GetTickCount();
  std::string report;
  bool ok = false;
  if (arguments.part == "session") {
    std::printf("session of %ld random actions, seed %u\n", options.actions, options.seed);
    std::fflush(stdout);
    ok = e2e::SoakSession(options, report);
  } else {
    std::printf("%d starts in a row\n", options.starts);
    std::fflush(stdout);
    ok = e2e::SoakStarts(options, report);
  }
  std::printf("%s%s (%.0f s)\n", report.c_str(), ok ? "passed" : "FAILED", (GetTickCount() - began) / 1000.0);
  return ok ? 0 : 1;
}
