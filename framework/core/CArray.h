// The framework's typed array, used where the system keeps records in file order (a picture's
// attributes beside its text).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// TYPE is stored by value; ARG_TYPE is how callers hand elements in, as the platform spells it
// (CArray<MojieInfo, MojieInfo&>), defaulting to a const reference.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }

  int Add(ARG_TYPE item) {  // returns the new entry's index
    m_items.push_back(item);
    return GetSize() - 1;
  }
  // Positions 0 to the count; the count appends. Positions outside are ignored rather than
  // writing outside the array, as CStringArray does.
  void InsertAt(int index, ARG_TYPE item, int count = 1) {
    if (index < 0 || index > GetSize() || count <= 0) return;
    m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), item);
  }
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count <= 0 || index >= GetSize()) return;
    count = std::min(count, GetSize() - index);
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
  }
  void RemoveAll() { m_items.clear(); }

  const TYPE& GetAt(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
  void SetAt(int index, ARG_TYPE item) { m_items.at(static_cast<std::size_t>(index)) = item; }
  TYPE& ElementAt(int index) { return m_items.at(static_cast<std::size_t>(index)); }
  const TYPE& operator[](int index) const { return GetAt(index); }
  TYPE& operator[](int index) { return ElementAt(index); }

private:
  std::vector<TYPE> m_items;
};
