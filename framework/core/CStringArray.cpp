// The framework's array of strings.
#include "framework/core/CStringArray.h"

#include <algorithm>
#include <utility>

// Edits the vector behind the array, checking a position before forming an iterator from it: an
// insert or removal at a bad index changes nothing.
int CStringArray::Add(const CString& item) {
  m_items.push_back(item);
  return GetSize() - 1;
}

int CStringArray::Add(CString&& item) {
  m_items.push_back(std::move(item));
  return GetSize() - 1;
}

void CStringArray::Append(const CStringArray& other) {
  m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

void CStringArray::InsertAt(int index, const CString& item) {
  if (index < 0 || index > GetSize()) return;
  m_items.insert(m_items.begin() + index, item);
}

void CStringArray::InsertAt(int index, CString&& item) {
  if (index < 0 || index > GetSize()) return;
  m_items.insert(m_items.begin() + index, std::move(item));
}

void CStringArray::RemoveAt(int index, int count) {
  if (index < 0 || count <= 0 || index >= GetSize()) return;
  // With 5 entries, index 3 and count 10 become count 2.
  count = std::min(count, GetSize() - index);
  m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}
