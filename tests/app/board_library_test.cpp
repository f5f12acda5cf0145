// The board's library at start-up: the program takes R412_PWM_SDK.dll only
// from its own folder, by full path, after it has narrowed every later DLL
// load to System32. Without a library it can use, it says so in its own
// message and ends with the reason as its exit code, before it touches the
// registry or the tray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "pwm_app.h"
#include "winsim/environment.h"
#include "winsim/files.h"

namespace program_test {
namespace {

const std::string kFlags = winsim::Hex(LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);

Entry Module(const char* call, std::vector<std::string> arguments, const char* result) {
  return {Kind::Module, call, std::move(arguments), result};
}

const Entry kSystem32Only = Module("SetDefaultDllDirectories", {winsim::Hex(LOAD_LIBRARY_SEARCH_SYSTEM32)}, "1");
// The session's running-copy event, taken before and let go after.
const Entry kClaimed = ProcessCall(1, "CreateEventA", {"Local\\R412_PWM_Utility", "#1"}, "0");
const Entry kLetGo = ProcessCall(1, "CloseHandle", {"#1"}, "1");

Entry Load(const char* result) { return Module("LoadLibraryExW", {kLibraryPath, kFlags}, result); }

Entry Function(const char* name, bool found) {
  return Module("GetProcAddress", {kLibraryPath, name}, found ? "1" : "0");
}

Entry Message(const std::string& text) {
  return {Kind::MessageBox, "MessageBoxA", {text, "R412_PWM_Utility", "MB_ICONHAND"}, {}};
}

// The message's frame around what is wrong.
std::string MessageSaying(const std::string& what) {
  return "R412 PWM Control cannot start: it needs the board maker's library R412_PWM_SDK.dll in its own folder,\n\n"
         "C:\\Program Files\\R412 PWM Control\n\n" +
         what +
         "\n\nCopy the 64-bit R412_PWM_SDK.dll of the board's SDK into that folder, or run the R412 PWM Control "
         "installer again and choose the library there. Then start R412 PWM Control again.";
}

struct File {
  std::string path;
  std::vector<std::string> exports;
  DWORD loadError;
  bool library = true;  // false: a file that holds no DLL at all
};

struct LibraryCase {
  const char* name;
  std::vector<File> files;  // on the disk, beside the program's resources
  std::vector<Entry> expected;
  int exitCode;
};

const std::vector<std::string> kBoth = {"ZETPWMInit", "ZETPWM"};

const LibraryCase kCases[] = {
    {"NoLibrary",
     {},
     {kSystem32Only, kClaimed, Load("126"),
      Message(MessageSaying("There is no R412_PWM_SDK.dll there, or a library it needs is missing.")), kLetGo},
     ERROR_MOD_NOT_FOUND},
    // Somewhere else on the disk it is never looked for.
    {"ALibraryInDownloadsOnly",
     {{"C:\\Users\\user\\Downloads\\R412_PWM_SDK.dll", kBoth, ERROR_SUCCESS}},
     {kSystem32Only, kClaimed, Load("126"),
      Message(MessageSaying("There is no R412_PWM_SDK.dll there, or a library it needs is missing.")), kLetGo},
     ERROR_MOD_NOT_FOUND},
    {"ALibraryOfTheOtherMachine",
     {{kLibraryPath, kBoth, ERROR_BAD_EXE_FORMAT}},
     {kSystem32Only, kClaimed, Load("193"),
      Message(MessageSaying("The R412_PWM_SDK.dll there is not a library for 64-bit Windows programs.")), kLetGo},
     ERROR_BAD_EXE_FORMAT},
    {"AFileThatIsNoLibrary",
     {{kLibraryPath, {}, ERROR_SUCCESS, false}},
     {kSystem32Only, kClaimed, Load("193"),
      Message(MessageSaying("The R412_PWM_SDK.dll there is not a library for 64-bit Windows programs.")), kLetGo},
     ERROR_BAD_EXE_FORMAT},
    {"ALibraryWithoutZETPWM",
     {{kLibraryPath, {"ZETPWMInit", "ZETPWMOpen"}, ERROR_SUCCESS}},
     {kSystem32Only, kClaimed, Load("0"), Function("ZETPWMInit", true), Function("ZETPWM", false),
      Message(MessageSaying("The R412_PWM_SDK.dll there has no function ZETPWM: it is not the board's library, or a "
                            "version that R412 PWM Control does not know.")),
      kLetGo},
     ERROR_PROC_NOT_FOUND},
    {"ALibraryWithoutZETPWMInit",
     {{kLibraryPath, {"ZETPWM"}, ERROR_SUCCESS}},
     {kSystem32Only, kClaimed, Load("0"), Function("ZETPWMInit", false),
      Message(MessageSaying("The R412_PWM_SDK.dll there has no function ZETPWMInit: it is not the board's library, "
                            "or a version that R412 PWM Control does not know.")),
      kLetGo},
     ERROR_PROC_NOT_FOUND},
    {"ALibraryTheSystemRefuses",
     {{kLibraryPath, kBoth, ERROR_ACCESS_DENIED}},
     {kSystem32Only, kClaimed, Load("5"),
      Message(MessageSaying("Windows could not load the R412_PWM_SDK.dll there (error 5).")), kLetGo},
     ERROR_ACCESS_DENIED},
};

class BoardLibraryTest : public ProgramTest, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(BoardLibraryTest, WithoutAUsableLibraryTheProgramSaysSoAndEndsBeforeTouchingAnything) {
  const LibraryCase& c = GetParam();
  winsim::files::Remove(kLibraryPath);
  for (const File& file : c.files) {
    if (file.library) {
      winsim::PlaceLibrary(file.path, file.exports, file.loadError);
    } else {
      winsim::files::SetFile(file.path, "");
    }
  }
  int exitCode = AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOW);
  EXPECT_EQ(c.exitCode, exitCode);
  // The whole journal: no registry, tray, window or board.
  EXPECT_SEQUENCE(c.expected, winsim::GetJournal().Entries());
  theApp.m_nExitCode = 0;
}

INSTANTIATE_TEST_SUITE_P(Libraries, BoardLibraryTest, ::testing::ValuesIn(kCases), RowName<LibraryCase>);

// With the library in place the start goes on as ever, and the first thing
// the program did was to narrow the DLL search to System32.
TEST_F(ProgramTest, TheLibraryBesideTheProgramIsLoadedFirstAndByItsFullPath) {
  RunWithSteps(RunProgram, {});
  std::vector<Entry> all = winsim::GetJournal().Entries();
  ASSERT_GE(all.size(), 6u);
  EXPECT_SEQUENCE(
      (std::vector<Entry>{kSystem32Only, kClaimed, Load("0"), Function("ZETPWMInit", true), Function("ZETPWM", true)}),
      std::vector<Entry>(all.begin(), all.begin() + 5));
  EXPECT_EQ(LOAD_LIBRARY_SEARCH_SYSTEM32, winsim::DefaultDllDirectories());
  EXPECT_EQ(0, theApp.m_nExitCode);
}

}  // namespace
}  // namespace program_test
