// What the Task Scheduler reads from a task's XML definition when it is
// registered: the program its first Exec action starts, the principal's user
// and whether the task is enabled.
#pragma once

#include <string>

namespace winsim {

struct TaskDefinition {
  std::string command;  // empty when there is no Exec action
  std::string user;     // empty when the principal names none
  bool enabled = true;  // <Settings><Enabled>false</Enabled> disables
};

TaskDefinition ReadTaskDefinition(const std::string& xml);

// Text of XML with its entities (&amp; &#233; ...) turned back into
// characters (UTF-8).
std::string XmlText(const std::string& text);

}  // namespace winsim
