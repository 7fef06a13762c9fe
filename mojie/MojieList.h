// The show's picture list: the pictures' texts and their attributes, entry i of both being
// picture i in file order.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/core/CArray.h"
#include "framework/core/CString.h"
#include "framework/core/PageBuffer.h"
#include "mojie/MojieInfo.h"

// Where a picture's text lies in the list's text block.
struct MojieTextRange {
  std::size_t offset;
  std::size_t length;
};

// All texts of a file lie one after another in one block, each picture holding its range of it:
// a 100 MB file has some hundred thousand pictures, and a string of their own each would cost an
// allocation and fresh pages per picture on every load. The block keeps its memory from one file
// to the next, so a show loading file after file writes into pages it already has.
//
// The ranges and the attributes can only grow together and be emptied together, so they always
// have the same length and a picture's index names its text and its attributes alike.
class MojieList {
public:
  int GetSize() const { return m_infos.GetSize(); }
  bool IsEmpty() const { return m_infos.IsEmpty(); }

  // A picture's text is its lines, each followed by "\n". The copy is the show's to keep; the
  // view lasts until the list next changes.
  CString GetText(int index) const { return CString(GetTextView(index)); }
  std::string_view GetTextView(int index) const {
    const MojieTextRange& range = m_ranges.GetAt(index);
    return std::string_view(m_block.Data() + range.offset, range.length);
  }
  const MojieInfo& GetInfo(int index) const { return m_infos.GetAt(index); }
  const CArray<MojieTextRange>& Ranges() const { return m_ranges; }
  const CArray<MojieInfo>& Infos() const { return m_infos; }

  // Empties the list and keeps its memory for the next file, reserving room for `textBytes`
  // when that is known (a file's size bounds the texts read from it).
  void RemoveAll(std::size_t textBytes = 0);
  void Add(std::string_view text, const MojieInfo& info) {
    AppendText(text);
    EndPicture(info);
  }

  // Building a picture line by line, straight into the block: the lines appended since the
  // last picture become the next picture's text.
  void AppendLine(std::string_view line) {
    m_block.Append(line.data(), line.size(), '\n');
  }
  void AppendText(std::string_view text) { m_block.Append(text.data(), text.size()); }
  void EndPicture(const MojieInfo& info) {
    m_ranges.Add(MojieTextRange{m_pending, m_block.Size() - m_pending});
    m_infos.Add(info);
    m_pending = m_block.Size();
  }
  // Drops the text of a picture that was not ended, and gives back memory far beyond what the
  // pictures hold, so a small file after a large one does not keep the large one's memory.
  void FinishLoad();

  // Bytes of text held, and of memory the block keeps for them.
  std::size_t TextBytes() const { return m_pending; }
  std::size_t TextCapacity() const { return m_block.Capacity(); }

private:
  fw::PageBuffer m_block;
  std::size_t m_pending = 0;  // where the picture being built starts: the end of the last one
  CArray<MojieTextRange> m_ranges;
  CArray<MojieInfo> m_infos;
};
