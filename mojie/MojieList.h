// The show's picture list: the pictures' texts and their attributes, entry i of both being
// picture i in file order.
#pragma once

#include <string_view>
#include <utility>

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

  // Sets picture `index` (0 to the count; the count appends), keeping the old entry's text storage
  // when it fits: a show loads file after file, and reusing the previous file's memory spares an
  // allocation and fresh pages per picture. Storage beyond one and a half times the text is given
  // back, so a small file after a large one does not keep the large one's memory.
  void Put(int index, std::string_view text, const MojieInfo& info);
  // Drops the pictures from `count` on.
  void Truncate(int count) {
    if (count < 0) count = 0;
    int extra = GetSize() - count;
    if (extra > 0) {
      m_texts.RemoveAt(count, extra);
      m_infos.RemoveAt(count, extra);
    }
  }

  const CString& GetText(int index) const { return m_texts.GetAt(index); }
  const MojieInfo& GetInfo(int index) const { return m_infos.GetAt(index); }
  const CStringArray& Texts() const { return m_texts; }
  const CArray<MojieInfo>& Infos() const { return m_infos; }

private:
  CStringArray m_texts;
  CArray<MojieInfo> m_infos;
};
