// A display role on Windows: one small named shared record per role (a file mapping in the
// session's namespace, behind a named mutex) names its holder by process id and start time.
// A claim by a process that started later replaces the holder and posts WM_CLOSE to the older
// holder's windows of this framework; one that started earlier than a running holder fails.
#include "framework/wnd/WindowFunctions.h"

#include <cstring>
#include <map>
#include <string>

#include "framework/drivers/win32/Win32Wnd.h"

namespace {

// When a process started, as the kernel counts it, then its id: a later start is the greater key.
struct StartKey {
  ULONGLONG created = 0;
  DWORD pid = 0;
  bool operator<(const StartKey& o) const { return created != o.created ? created < o.created : pid < o.pid; }
  bool operator==(const StartKey& o) const { return created == o.created && pid == o.pid; }
};

// What the mapping holds: the holder's key, zero while there is none.
struct SharedRecord {
  ULONGLONG created;
  DWORD pid;
  DWORD reserved;
};

struct Role {
  HANDLE lock = nullptr;  // around every read and write of the record
  HANDLE mapping = nullptr;
  SharedRecord* record = nullptr;
  bool claimed = false;  // this process claimed it; whether it still holds it, the record says
};

// The roles this process opened. The handles stay open for the life of the process, so that the
// record lives as long as its holder does.
std::map<std::string, Role>& Roles() {
  static auto* roles = new std::map<std::string, Role>;
  return *roles;
}

bool CreationTime(HANDLE process, ULONGLONG* created) {
  FILETIME creation, exit, kernel, user;
  if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user)) return false;
  *created = (static_cast<ULONGLONG>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
  return true;
}

const StartKey& OwnStart() {
  static const StartKey key = [] {
    StartKey k;
    k.pid = ::GetCurrentProcessId();
    CreationTime(::GetCurrentProcess(), &k.created);
    return k;
  }();
  return key;
}

// Whether the holder a record names still runs: a process id is reused once its process ended.
bool Running(const StartKey& key) {
  if (key.pid == 0) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, key.pid);
  if (!process) return false;
  ULONGLONG created = 0;
  DWORD code = 0;
  const bool running = CreationTime(process, &created) && created == key.created &&
                       ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

class Locked {
public:
  // A holder that died holding the mutex leaves it abandoned: the record is still whole, it is
  // written in one step under the lock.
  explicit Locked(HANDLE mutex) : m_mutex(mutex) {
    const DWORD r = ::WaitForSingleObject(mutex, 10000);
    m_held = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
  }
  ~Locked() {
    if (m_held) ::ReleaseMutex(m_mutex);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  bool Held() const { return m_held; }

private:
  HANDLE m_mutex;
  bool m_held = false;
};

// The role's record, opened once; nullptr for a name the platform refuses.
Role* Open(LPCSTR name) {
  // A kernel object's name holds no backslash after its namespace.
  if (!name || !*name || std::strlen(name) > 200 || std::strchr(name, '\\')) return nullptr;
  std::map<std::string, Role>& roles = Roles();
  if (auto it = roles.find(name); it != roles.end()) return &it->second;
  const std::string base = std::string("Local\\Gravnel.") + name;
  Role role;
  role.lock = ::CreateMutexA(nullptr, FALSE, (base + ".Lock").c_str());
  role.mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedRecord),
                                     base.c_str());
  if (role.mapping)
    role.record =
        static_cast<SharedRecord*>(::MapViewOfFile(role.mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SharedRecord)));
  if (!role.lock || !role.record) {
    if (role.record) ::UnmapViewOfFile(role.record);
    if (role.mapping) ::CloseHandle(role.mapping);
    if (role.lock) ::CloseHandle(role.lock);
    return nullptr;
  }
  return &roles.emplace(name, role).first->second;
}

bool StillHeld(const Role& role) {
  if (!role.claimed) return false;
  Locked lock(role.lock);
  return lock.Held() && StartKey{role.record->created, role.record->pid} == OwnStart();
}

BOOL CALLBACK CloseIfFrameworkWindowOf(HWND hwnd, LPARAM pid) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(hwnd, &owner);
  if (owner != static_cast<DWORD>(pid)) return TRUE;
  char cls[128];
  const int n = ::GetClassNameA(hwnd, cls, sizeof cls);
  const int prefix = static_cast<int>(sizeof fw::win32::kClassPrefix) - 1;
  if (n >= prefix && std::strncmp(cls, fw::win32::kClassPrefix, static_cast<std::size_t>(prefix)) == 0)
    ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

BOOL AfxClaimDisplayRole(LPCSTR role) {
  Role* r = Open(role);
  if (!r) return FALSE;
  const StartKey& mine = OwnStart();
  StartKey older;
  {
    Locked lock(r->lock);
    if (!lock.Held()) return FALSE;
    const StartKey holder{r->record->created, r->record->pid};
    if (!(holder == mine) && Running(holder)) {
      if (mine < holder) return FALSE;  // an instance that started later holds it
      older = holder;
    }
    r->record->created = mine.created;
    r->record->pid = mine.pid;
  }
  r->claimed = true;
  // The older holder's windows close; one it has not made yet closes as CreateEx makes it.
  if (older.pid != 0) ::EnumWindows(&CloseIfFrameworkWindowOf, static_cast<LPARAM>(older.pid));
  return TRUE;
}

BOOL AfxHoldsDisplayRole(LPCSTR role) {
  if (!role) return FALSE;
  auto it = Roles().find(role);
  return it != Roles().end() && StillHeld(it->second) ? TRUE : FALSE;
}

namespace fw::win32 {

bool LostDisplayRole() {
  for (const auto& [name, role] : Roles())
    if (role.claimed && !StillHeld(role)) return true;
  return false;
}

}  // namespace fw::win32
