// winsim: reading a file's or folder's owner and permissions by its path.
#pragma once

#include <windows.h>

extern "C" {

typedef enum _SE_OBJECT_TYPE { SE_UNKNOWN_OBJECT_TYPE = 0, SE_FILE_OBJECT } SE_OBJECT_TYPE;

// Only SE_FILE_OBJECT. The parts asked for point into *ppSecurityDescriptor,
// which the caller frees with LocalFree; the result is a Windows error code
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND when a folder on the way is
// missing, ERROR_ACCESS_DENIED without READ_CONTROL on it).
DWORD WINAPI GetNamedSecurityInfoW(LPCWSTR pObjectName, SE_OBJECT_TYPE ObjectType, SECURITY_INFORMATION SecurityInfo,
                                   PSID* ppsidOwner, PSID* ppsidGroup, PACL* ppDacl, PACL* ppSacl,
                                   PSECURITY_DESCRIPTOR* ppSecurityDescriptor);

}  // extern "C"
