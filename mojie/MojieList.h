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

// All texts of a file lie in one block, each picture holding its range of it: a 100 MB file has
// some hundred thousand pictures, and a string of their own each would cost an allocation and
// fresh pages per picture on every load. The file is read straight into the block and a picture's
// range is the stretch of its lines there, line ends as the file has them (CR LF or LF), so a
// load copies nothing twice; the block keeps its memory from one file to the next, so a show
// loading file after file writes into pages it already has.
//
// The ranges and the attributes can only grow together and be emptied together, so they always
// have the same length and a picture's index names its text and its attributes alike.
class MojieList {
public:
  int GetSize() const { return m_infos.GetSize(); }
  bool IsEmpty() const { return m_infos.IsEmpty(); }

  // A picture's text is its lines, each followed by "\n". The copy is the show's to keep.
  CString GetText(int index) const;
  // The text as the block holds it, with the file's own line ends; valid until the list next
  // changes.
  std::string_view GetTextView(int index) const {
    const MojieTextRange& range = m_ranges.GetAt(index);
    return std::string_view(m_block.Data() + range.offset, range.length);
  }
  const MojieInfo& GetInfo(int index) const { return m_infos.GetAt(index); }
  const CArray<MojieTextRange>& Ranges() const { return m_ranges; }
  const CArray<MojieInfo>& Infos() const { return m_infos; }

  // Empties the list and keeps its memory for the next file, reserving room for `textBytes`
  // when that is known (a file's size bounds what is read from it).
  void RemoveAll(std::size_t textBytes = 0);
  // A picture whose text is `text`: lines each ended by LF or CR LF.
  void Add(std::string_view text, const MojieInfo& info) {
    const std::size_t begin = m_block.Size();
    m_block.Append(text.data(), text.size());
    AddFromBlock(begin, m_block.Size(), info);
  }

  // Loading a file: the file is read into the block after TextEnd(), and each picture is added
  // by where its lines lie, in file order; bytes between pictures stay unused until FinishLoad.
  fw::PageBuffer& Block() { return m_block; }
  std::size_t TextEnd() const { return m_textEnd; }
  void AddFromBlock(std::size_t begin, std::size_t end, const MojieInfo& info);
  // Drops what the block holds after the last picture, and gives back memory far beyond what the
  // pictures use, so a small file after a large one does not keep the large one's memory.
  void FinishLoad();

  // Bytes of memory the block keeps.
  std::size_t TextCapacity() const { return m_block.Capacity(); }

private:
  fw::PageBuffer m_block;
  std::size_t m_textEnd = 0;  // the end of the last picture's text
  CArray<MojieTextRange> m_ranges;
  CArray<MojieInfo> m_infos;
};
