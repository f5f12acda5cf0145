// The install folder added to and taken out of the PATH's text: found without
// regard to case, with or without trailing backslashes or quotes, and every
// other character of the PATH kept as it was, whatever its length.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop_test.h"
#include "path_entries.h"

namespace {

using testing_support::RowName;

const WideText kFolder = u"C:\\Program Files\\R412 PWM Control";

// 5,000 characters and more, with variables, spaces, a trailing backslash,
// an empty entry and letters beyond ASCII.
WideText LongPath() {
  WideText path = u"%SystemRoot%\\system32;%SystemRoot%;;C:\\Program Files\\Ünïcödé Tools\\;C:\\Данные;D:\\数据";
  while (path.size() < 5000) path += u";C:\\Program Files (x86)\\Some Vendor\\Some Tool\\bin";
  return path;
}
const WideText kLong = LongPath();

struct PathRow {
  const char* name;
  WideText path;
  std::optional<WideText> added;    // none: unchanged
  std::optional<WideText> removed;  // none: unchanged
};
void PrintTo(const PathRow& row, std::ostream* out) { *out << row.name; }

const PathRow kRows[] = {
    {"Empty", u"", kFolder, std::nullopt},
    {"WithoutIt", u"%SystemRoot%\\system32;%SystemRoot%",
     u"%SystemRoot%\\system32;%SystemRoot%;C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"EndingWithASeparator", u"C:\\A;", u"C:\\A;C:\\Program Files\\R412 PWM Control;", std::nullopt},
    {"WithAnEmptyEntry", u"C:\\A;;C:\\B", u"C:\\A;;C:\\B;C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"ItAlone", u"C:\\Program Files\\R412 PWM Control", std::nullopt, u""},
    {"ItLast", u"%SystemRoot%;C:\\Program Files\\R412 PWM Control", std::nullopt, u"%SystemRoot%"},
    {"ItFirst", u"C:\\Program Files\\R412 PWM Control;%SystemRoot%", std::nullopt, u"%SystemRoot%"},
    {"ItBetween", u"C:\\A;C:\\Program Files\\R412 PWM Control;C:\\B", std::nullopt, u"C:\\A;C:\\B"},
    {"ItLastBeforeASeparator", u"C:\\A;C:\\Program Files\\R412 PWM Control;", std::nullopt, u"C:\\A;"},
    {"ItTwice", u"C:\\A;C:\\Program Files\\R412 PWM Control;C:\\B;C:\\Program Files\\R412 PWM Control", std::nullopt,
     u"C:\\A;C:\\B"},
    {"ItInOtherCase", u"C:\\A;c:\\PROGRAM FILES\\r412 pwm control;C:\\B", std::nullopt, u"C:\\A;C:\\B"},
    {"ItWithATrailingBackslash", u"C:\\A;C:\\Program Files\\R412 PWM Control\\", std::nullopt, u"C:\\A"},
    {"ItWithTwoTrailingBackslashes", u"C:\\Program Files\\R412 PWM Control\\\\;C:\\A", std::nullopt, u"C:\\A"},
    {"ItInQuotes", u"C:\\A;\"C:\\Program Files\\R412 PWM Control\";C:\\B", std::nullopt, u"C:\\A;C:\\B"},
    // Names that only look like it are other folders.
    {"ALongerName", u"C:\\Program Files\\R412 PWM Control Tools",
     u"C:\\Program Files\\R412 PWM Control Tools;C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"ASubfolder", u"C:\\Program Files\\R412 PWM Control\\bin",
     u"C:\\Program Files\\R412 PWM Control\\bin;C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"WithALeadingSpace", u" C:\\Program Files\\R412 PWM Control",
     u" C:\\Program Files\\R412 PWM Control;C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"ThroughAVariable", u"%ProgramFiles%\\R412 PWM Control",
     u"%ProgramFiles%\\R412 PWM Control;C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"Of5000Characters", kLong, kLong + u";C:\\Program Files\\R412 PWM Control", std::nullopt},
    {"Of5000CharactersWithItInside", u"C:\\Program Files\\R412 PWM Control;" + kLong, std::nullopt, kLong},
};

class PathEntriesTest : public ::testing::TestWithParam<PathRow> {};

TEST_P(PathEntriesTest, TheFolderAddedOnceAndTakenOutWithTheRestKept) {
  const PathRow& row = GetParam();
  EXPECT_EQ(row.added, WithFolder(row.path, kFolder));
  EXPECT_EQ(row.removed, WithoutFolder(row.path, kFolder));
}

// An upgrade adds nothing more; a removal after an install gives back the
// PATH as it was before, byte for byte.
TEST_P(PathEntriesTest, AddedThenTakenOutIsThePathAsItWas) {
  const PathRow& row = GetParam();
  if (!row.added) return;
  EXPECT_EQ(std::nullopt, WithFolder(*row.added, kFolder));
  EXPECT_EQ(row.path, WithoutFolder(*row.added, kFolder));
}

INSTANTIATE_TEST_SUITE_P(Paths, PathEntriesTest, ::testing::ValuesIn(kRows), RowName<PathRow>);

}  // namespace
