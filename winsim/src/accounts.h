// The names of accounts, by security identifier.
#pragma once

#include <map>
#include <string>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct AccountName {
  std::string domain;  // empty for Everyone, CREATOR OWNER, ...
  std::string name;
  SID_NAME_USE use = SidTypeUser;
};

struct AccountTable {
  AccountTable();
  std::map<std::string, AccountName> names;  // by identifier as text
};

}  // namespace winsim
