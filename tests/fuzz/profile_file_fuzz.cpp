// The profile functions and LoadSettings on real files of any bytes. Reading must not crash; a
// write of a one-line value must read back as the platform would read it; writes in a batch must
// leave exactly the bytes of the same writes one by one, with the same results.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/PrivateProfile.h"
#include "framework/winapi/core/ProfileText.h"
#include "settings/LoadSettings.h"

namespace {

// A private configuration directory, on tmpfs where there is one, so the writes' fsync is cheap.
const std::string& ConfigDir() {
  static const std::string dir = [] {
    std::string pattern = (::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
                          "/gravnel-profile-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    return pattern;
  }();
  // The fork mode starts many processes: each takes its folder and files away at its end.
  static const bool cleanup = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(ConfigDir(), ignored);
  }) == 0;
  (void)cleanup;
  return dir;
}

void Store(const char* name, const std::string& bytes) {
  std::FILE* f = std::fopen((ConfigDir() + "/" + name).c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

std::string Load(const char* name) {
  std::string out;
  std::FILE* f = std::fopen((ConfigDir() + "/" + name).c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) out.append(block, n);
  std::fclose(f);
  return out;
}

// Names the format can hold (no brackets, '=', ';' or line ends), in other letter cases and
// with white space the platform trims.
const char* const kSections[] = {"General", "general", " GENERAL\t", "\x1aGeneral\x0b", "Other", "New"};
const char* const kKeys[] = {"Filez", "Random", "zoomlevel", " ZoomLevel ", "\fMargin", "RightMargin\x1a", "k"};

struct Write {
  const char* section;
  const char* key;     // null: the section removed
  std::string value;   // with `hasValue` false: the key removed
  bool hasValue;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<Write> writes(in.ConsumeIntegralInRange<int>(0, 6));
  for (Write& w : writes) {
    w.section = kSections[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSections) - 1)];
    const int kind = in.ConsumeIntegralInRange<int>(0, 9);
    w.key = kind == 0 ? nullptr : kKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
    w.hasValue = kind > 1;
    w.value = in.ConsumeRandomLengthString(80);
    w.value.resize(std::strlen(w.value.c_str()));  // the value the C string carries
  }
  const std::string file = in.ConsumeRemainingBytesAsString();

  Store("Gravnel.ini", file);
  SaverSettings settings;
  LoadSettings(settings);
  char small[3];
  DWORD n = GetPrivateProfileStringA("General", "Filez", "dflt", small, sizeof small, "Gravnel.ini");
  if (n > sizeof small - 1 || small[n] != '\0') std::abort();

  Store("One.ini", file);
  Store("Batch.ini", file);
  std::vector<BOOL> results;
  for (const Write& w : writes) {
    BOOL ok = WritePrivateProfileStringA(w.section, w.key, w.hasValue ? w.value.c_str() : nullptr, "One.ini");
    results.push_back(ok);
    // A removal may uncover a later line of the same key, so only stored values are read back.
    if (!ok || w.key == nullptr || !w.hasValue) continue;
    std::vector<char> buffer(0x8000);
    GetPrivateProfileStringA(w.section, w.key, "<absent>", buffer.data(), static_cast<DWORD>(buffer.size()), "One.ini");
    const std::string want(fw::profile::TrimValue(w.value));
    if (buffer.data() != want) std::abort();
  }
  {
    fw::ProfileWriteBatch batch("Batch.ini");
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const Write& w = writes[i];
      if (WritePrivateProfileStringA(w.section, w.key, w.hasValue ? w.value.c_str() : nullptr, "Batch.ini") !=
          results[i]) {
        std::abort();
      }
    }
    if (!WritePrivateProfileStringA(nullptr, nullptr, nullptr, "Batch.ini")) std::abort();
  }
  if (Load("One.ini") != Load("Batch.ini")) std::abort();
  return 0;
}
