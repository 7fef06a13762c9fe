// The show's picture list: the pictures' texts and their attributes, entry i of both being
// picture i in file order.
#pragma once

#include "framework/core/CArray.h"
#include "framework/core/CStringArray.h"
#include "mojie/MojieInfo.h"

// The two arrays can only grow together and be emptied together, so they always have the same
// length and a picture's index names its text and its attributes alike.
class MojieList {
public:
  int GetSize() const { return m_texts.GetSize(); }
  bool IsEmpty() const { return m_texts.IsEmpty(); }

  // A picture's text is its lines, each followed by "\n".
  void Add(CString&& text, const MojieInfo& info) {
    m_texts.Add(std::move(text));
    m_infos.Add(info);
  }
  void Add(const CString& text, const MojieInfo& info) { Add(CString(text), info); }
  void RemoveAll() {
    m_texts.RemoveAll();
    m_infos.RemoveAll();
  }

  const CString& GetText(int index) const { return m_texts.GetAt(index); }
  const MojieInfo& GetInfo(int index) const { return m_infos.GetAt(index); }
  const CStringArray& Texts() const { return m_texts; }
  const CArray<MojieInfo>& Infos() const { return m_infos; }

private:
  CStringArray m_texts;
  CArray<MojieInfo> m_infos;
};
