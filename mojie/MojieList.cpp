// Refilling the picture list in place.
#include "mojie/MojieList.h"

#include <utility>

void MojieList::Put(int index, std::string_view text, const MojieInfo& info) {
  if (index < 0 || index > GetSize()) return;
  if (index == GetSize()) {
    Add(CString(text), info);
    return;
  }
  CString& slot = m_texts.ElementAt(index);
  if (slot.GetAllocLength() > static_cast<int>(text.size() + text.size() / 2) + 64) {
    // Swapped out rather than assigned: assigning a short text keeps the old storage.
    CString exact(text);
    std::swap(slot, exact);
  } else {
    slot.Assign(text);
  }
  m_infos.SetAt(index, info);
}
