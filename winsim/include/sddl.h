// winsim: security identifiers and security descriptors as text (the Security
// Descriptor Definition Language), and back. What a conversion returns is
// freed with LocalFree.
#pragma once

#include <windows.h>

extern "C" {

// The revision to pass to the descriptor conversions below, in both directions; the SID
// conversions take none.
#define SDDL_REVISION_1 1

// Writes the "S-1-..." form, such as S-1-5-32-544 for the Administrators group. The text is a new
// block that the caller owns, separate from the SID.
BOOL WINAPI ConvertSidToStringSidA(PSID Sid, LPSTR* StringSid);
BOOL WINAPI ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid);
BOOL WINAPI ConvertStringSidToSidA(LPCSTR StringSid, PSID* Sid);
BOOL WINAPI ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid);
// The result is self-relative: owner, group and lists lie in the one block. Pointers that
// GetSecurityDescriptorDacl and its siblings take from it are not freed on their own and must not
// be used after the block is freed.
BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR StringSecurityDescriptor,
                                                                 DWORD StringSDRevision,
                                                                 PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                 PULONG SecurityDescriptorSize);
BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor,
                                                                 DWORD StringSDRevision,
                                                                 PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                 PULONG SecurityDescriptorSize);
// SecurityInformation picks the parts that are written: with DACL_SECURITY_INFORMATION alone the
// text holds the "D:" part and leaves out owner and group, so converting it back does not restore
// them.
BOOL WINAPI ConvertSecurityDescriptorToStringSecurityDescriptorA(PSECURITY_DESCRIPTOR SecurityDescriptor,
                                                                 DWORD RequestedStringSDRevision,
                                                                 SECURITY_INFORMATION SecurityInformation,
                                                                 LPSTR* StringSecurityDescriptor,
                                                                 PULONG StringSecurityDescriptorLen);
// The length counts characters, not bytes: a buffer for a copy of this wide text needs it times
// sizeof(WCHAR).
BOOL WINAPI ConvertSecurityDescriptorToStringSecurityDescriptorW(PSECURITY_DESCRIPTOR SecurityDescriptor,
                                                                 DWORD RequestedStringSDRevision,
                                                                 SECURITY_INFORMATION SecurityInformation,
                                                                 LPWSTR* StringSecurityDescriptor,
                                                                 PULONG StringSecurityDescriptorLen);

}  // extern "C"
