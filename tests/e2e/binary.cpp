/*
 * Builds descriptions of what a program's tray records, manifest and version resource should hold,
 * each paired with a callback that reads the real value when it is run. The callbacks get their
 * data either from the program's tray records or from its image file, by way of an activation
 * context or a version block. They answer in text worded like the description, and a failed lookup
 * also becomes text, such as "no manifest", instead of an error. A change to the wording on one
 * side therefore has to be made on the other too.
 */
#include "binary.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tray.h"

namespace e2e {

namespace {

// The caller owns the returned handle and must pass it to ReleaseActCtx. An unknown image path and
// a failed CreateActCtxA both come back as INVALID_HANDLE_VALUE, so one check covers them.
HANDLE ManifestContext(const Program& program) {
  std::string path = ImagePath(program);
  if (path.empty()) return INVALID_HANDLE_VALUE;
  ACTCTXA context{};
  context.cbSize = sizeof context;
  // Without this flag lpResourceName would not be taken into account.
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = path.c_str();
  context.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
  return CreateActCtxA(&context);
}

// Returns an empty block on any failure. VerQueryValueA hands out pointers into this block, so
// callers keep it alive while they use them.
std::vector<char> VersionBlock(const Program& program) {
  std::string path = ImagePath(program);
  DWORD ignored = 0;
  DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeA(path.c_str(), &ignored);
  std::vector<char> block(size);
  // The block already has its full size here, so a failed read must clear it or callers would take
  // the zeros for data.
  if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) block.clear();
  return block;
}

std::string Hex(DWORD value) {
  // The longest result, "0xFFFFFFFF", needs 11 characters with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
  return text;
}

std::string Dotted(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) + "." +
         std::to_string(LOWORD(low));
}

}  // namespace

Expect TrayRecordBytes(DWORD bytes) {
  return {"tray record of " + std::to_string(bytes) + " bytes",
          [](const Program& p) {
            std::vector<DWORD> sizes;
            for (const NOTIFYICONDATAA& record : TrayRecords(p)) sizes.push_back(record.cbSize);
            if (sizes.empty()) return std::string("no tray record found");
            // One record of 504 bytes reads "tray record of 504 bytes", just like the description;
            // records of 504 and 508 read "2 tray records of 504, 508 bytes", so an extra record
            // shows up even when its size is right.
            std::string text = sizes.size() == 1 ? "tray record of" : std::to_string(sizes.size()) + " tray records of";
            for (size_t i = 0; i < sizes.size(); ++i) text += (i ? ", " : " ") + std::to_string(sizes[i]);
            return text + " bytes";
          },
          true};
}

Expect ManifestRunLevel(const std::string& description) {
  return {description,
          [](const Program& p) {
            HANDLE context = ManifestContext(p);
            if (context == INVALID_HANDLE_VALUE) return std::string("no manifest");
            ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION info{};
            SIZE_T written = 0;
            bool known = QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &info, sizeof info,
                                      &written) != FALSE;
            ReleaseActCtx(context);
            if (!known) return std::string("run level unknown");
            // The order follows the ACTCTX_REQUESTED_RUN_LEVEL values, which start at 0, as the
            // level is used as the index. A level outside the table is printed as a number.
            const char* const kLevels[] = {"none given", "asInvoker", "highestAvailable", "requireAdministrator"};
            std::string level =
                info.RunLevel < ACTCTX_RUN_LEVEL_NUMBERS ? kLevels[info.RunLevel] : std::to_string(info.RunLevel);
            return "run level " + level + ", UI access " + std::to_string(info.UiAccess);
          },
          true};
}

// The callback keeps nameSpace as a bare pointer, so the string must outlive the returned Expect;
// name is copied. The expected value goes only into the description, while the callback reports
// the value it finds.
Expect ManifestSetting(const wchar_t* nameSpace, const std::string& name, const std::string& value) {
  return {name + " \"" + value + "\"",
          [nameSpace, name](const Program& p) {
            HANDLE context = ManifestContext(p);
            if (context == INVALID_HANDLE_VALUE) return std::string("no manifest");
            // Widens character by character, which is right only for ASCII names.
            std::wstring wideName(name.begin(), name.end());
            wchar_t buffer[64] = L"";
            SIZE_T written = 0;
            // The size is counted in characters, terminator included. A value that does not fit
            // makes the query fail and is reported as missing.
            bool found = QueryActCtxSettingsW(0, context, nameSpace, wideName.c_str(), buffer, 64, &written) != FALSE;
            ReleaseActCtx(context);
            if (!found) return name + " missing";
            std::string text;
            for (const wchar_t* c = buffer; *c; ++c) text += *c < 0x80 ? static_cast<char>(*c) : '?';
            return name + " \"" + text + "\"";
          },
          true};
}

Expect ManifestDependency(const std::string& name, int major) {
  std::string wanted = name + " " + std::to_string(major);
  return {wanted,
          [name](const Program& p) {
            HANDLE context = ManifestContext(p);
            if (context == INVALID_HANDLE_VALUE) return std::string("no manifest");
            // The answers carry their strings after them.
            std::vector<BYTE> detail(4096);
            SIZE_T written = 0;
            // Stays 0 if the query fails, which skips the loop below and leaves the answer at
            // "missing".
            DWORD assemblies = 0;
            if (QueryActCtxW(0, context, nullptr, ActivationContextDetailedInformation, detail.data(), detail.size(),
                             &written)) {
              assemblies = reinterpret_cast<ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detail.data())->ulAssemblyCount;
            }
            std::string found = name + " missing";
            // Assembly 1 is the program's own; the ones it depends on follow.
            for (DWORD index = 2; index <= assemblies; ++index) {
              std::vector<BYTE> buffer(4096);
              if (!QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, buffer.data(),
                                buffer.size(), &written)) {
                continue;
              }
              auto* assembly = reinterpret_cast<ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
              // The identity pointer leads into this round's buffer, so the text is copied out
              // before the buffer goes.
              std::string identity;
              for (const wchar_t* c = assembly->lpAssemblyEncodedAssemblyIdentity; c && *c; ++c) {
                identity += *c < 0x80 ? static_cast<char>(*c) : '?';
              }
              // The identity reads: name,attribute="value",... version="6.0.2600.2982".
              size_t version = identity.find("version=\"");
              // The comma makes the whole name match: "Some.Lib" does not accept an identity that
              // starts with "Some.Lib.Extra,".
              if (identity.compare(0, name.size() + 1, name + ",") != 0 || version == std::string::npos) continue;
              // 9 is the length of version=" and the cut ends at the next dot, so
              // version="6.0.2600.2982" yields "6".
              found = name + " " + identity.substr(version + 9, identity.find('.', version) - version - 9);
            }
            ReleaseActCtx(context);
            return found;
          },
          true};
}

Expect FixedVersion(const std::string& description) {
  return {description,
          [](const Program& p) {
            std::vector<char> block = VersionBlock(p);
            VS_FIXEDFILEINFO* fixed = nullptr;
            UINT length = 0;
            // The order matters: fixed is read only after the query has succeeded and the length
            // covers the whole structure.
            if (block.empty() || !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
                length < sizeof *fixed || fixed->dwSignature != VS_FFI_SIGNATURE) {
              return std::string("no version resource");
            }
            // Flag bits outside dwFileFlagsMask are not valid, so they are masked out before
            // printing.
            std::string text = "file " + Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + ", product " +
                               Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS) + ", flags " +
                               Hex(fixed->dwFileFlags & fixed->dwFileFlagsMask) + ", OS " + Hex(fixed->dwFileOS) +
                               ", type " + std::to_string(fixed->dwFileType);
            WORD* translation = nullptr;
            // Only the first language and code page pair is used; 0x0409 with 1252 adds ",
            // language 0x409 code page 1252". Without a pair the text simply ends after the type.
            if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length) &&
                length >= 2 * sizeof(WORD)) {
              text += ", language " + Hex(translation[0]) + " code page " + std::to_string(translation[1]);
            }
            return text;
          },
          true};
}

Expect VersionText(const std::string& name, const std::string& value) {
  return {
      name + " \"" + value + "\"",
      [name](const Program& p) {
        std::vector<char> block = VersionBlock(p);
        // The block name is fixed and not taken from the Translation entry, so texts stored under
        // another language or code page count as missing.
        std::string query = "\\StringFileInfo\\040904E4\\" + name;
        char* text = nullptr;
        UINT length = 0;
        if (block.empty() || !VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) {
          return name + " missing";
        }
        // The reported length can include the terminator, so the text is cut at the first NUL, or
        // at length if there is none.
        return name + " \"" + std::string(text, std::find(text, text + length, '\0')) + "\"";
      },
      true};
}

}  // namespace e2e
