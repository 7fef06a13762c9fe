// read_resources FILE: what Windows reads of a program file's resources, printed a line each:
//   string1 <text>                 string resource 1 (a screen saver's name in the settings)
//   version <a.b.c.d> <a.b.c.d>    the fixed file and product version
//   <key> <text>                   ProductName, FileDescription, FileVersion, ProductVersion,
//                                  OriginalFilename of the U.S. English Unicode block
//   manifest <bytes>               the size of manifest 1 (type 24), 0 without one
//   icon <n> <ARGB>...             icon 128 at n × n pixels, as 32-bit ARGB in hex, top row first
// Texts as UTF-8. Exit status 1 when the file cannot be loaded.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(n > 0 ? n : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::wstring path = Wide(argv[1]);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return 1;

  const wchar_t* text = nullptr;
  const int length = LoadStringW(module, 1, reinterpret_cast<LPWSTR>(&text), 0);
  std::printf("string1 %s\n", length > 0 ? Utf8(text, length).c_str() : "");

  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  std::printf("manifest %lu\n", manifest ? SizeofResource(module, manifest) : 0UL);
  if (HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 32, 32, 0))) {
    ICONINFO info = {};
    GetIconInfo(icon, &info);
    BITMAPINFO format = {};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> argb(32 * 32);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, info.hbmColor, 0, 32, argb.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    std::printf("icon %d", rows == 32 ? 32 : 0);
    if (rows == 32)
      for (DWORD pixel : argb) std::printf(" %08lX", static_cast<unsigned long>(pixel));
    std::printf("\n");
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  FreeLibrary(module);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<char> data(size);
  if (size > 0 && GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT got = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &got) && fixed)
      std::printf("version %d.%d.%d.%d %d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
                  LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                  HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                  HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    for (const wchar_t* key : {L"ProductName", L"FileDescription", L"FileVersion", L"ProductVersion", L"OriginalFilename"}) {
      wchar_t* value = nullptr;
      const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
      if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &got) && value)
        std::printf("%s %s\n", Utf8(key, -1).c_str(), Utf8(value, -1).c_str());
    }
  }
  std::fflush(stdout);
  return 0;
}
