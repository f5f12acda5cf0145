// The system PATH as text: entries separated by ';', and the install folder
// as one of them. Adding and taking out the folder keeps every other
// character of the value as it was, whatever its length.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

using WideText = std::basic_string<WCHAR>;

// Whether `entry` names `folder`: the same names as Windows compares them
// (without regard to case), with or without trailing backslashes, and with
// or without the double quotes an entry may stand in.
bool NamesFolder(const WideText& entry, const WideText& folder);

// `path` with `folder` as its last entry (a PATH that ends with ';' keeps
// that end after it); none when an entry already names the folder.
std::optional<WideText> WithFolder(const WideText& path, const WideText& folder);

// `path` without the entries that name `folder`, each taken out with the ';'
// before it (the first entry with the one after it); none when no entry names
// it. Taking out what WithFolder added gives the PATH as it was.
std::optional<WideText> WithoutFolder(const WideText& path, const WideText& folder);
