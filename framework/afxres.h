// Resource ids that belong to the framework: its own strings and commands.
#pragma once

#define ID_HELP 0xE146
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
