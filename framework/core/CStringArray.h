// The framework's array of strings, in the order the user or a file gave them.
#pragma once

#include <vector>

#include "framework/core/CString.h"

class CStringArray {
public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }

  int Add(const CString& item);  // returns the new entry's index
  int Add(CString&& item);       // takes the text over without copying it
  void Append(const CStringArray& other);
  // Position 0 to the count; the count appends. Positions outside are ignored rather than
  // writing outside the array.
  void InsertAt(int index, const CString& item);
  void InsertAt(int index, CString&& item);  // takes the text over without copying it
  void RemoveAt(int index, int count = 1);
  void RemoveAll() { m_items.clear(); }
  void SetAt(int index, const CString& item) { m_items.at(static_cast<std::size_t>(index)) = item; }

  const CString& GetAt(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
  CString& ElementAt(int index) { return m_items.at(static_cast<std::size_t>(index)); }
  const CString& operator[](int index) const { return GetAt(index); }
  CString& operator[](int index) { return ElementAt(index); }

private:
  std::vector<CString> m_items;
};
