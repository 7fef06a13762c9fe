// Emptying, filling and settling the picture list, and handing out its texts.
#include "mojie/MojieList.h"

#include <string>

namespace {

// Memory kept beyond the texts: up to the texts' size again plus a little, so a file of about
// the same size as the last one loads into the pages it left.
constexpr std::size_t kSlackBytes = std::size_t{4} << 20;
constexpr int kSlackEntries = 4096;
// Text art of a few lines takes some hundred bytes of file; a reservation of one picture per
// 512 bytes is rarely outgrown and rarely twice too large.
constexpr std::size_t kBytesPerPicture = 512;
constexpr std::size_t kMostGuessed = std::size_t{1} << 24;

}  // namespace

void MojieList::RemoveAll(std::size_t textBytes) {
  m_block.Clear();
  m_textEnd = 0;
  m_ranges.RemoveAll();
  m_infos.RemoveAll();
  // Only a hint: a block that cannot grow now grows, or fails, as lines come.
  if (textBytes > 0) m_block.Reserve(textBytes);
  // Room for a picture per kBytesPerPicture of text, so that the records of a large file are
  // not copied from array to ever larger array as it loads; room not used costs no memory until
  // written, and FinishLoad keeps it (it is less than twice what such a file fills).
  const std::size_t guess = textBytes / kBytesPerPicture;
  if (guess > static_cast<std::size_t>(m_infos.GetAllocSize()) && guess <= kMostGuessed) {
    m_ranges.Reserve(static_cast<int>(guess));
    m_infos.Reserve(static_cast<int>(guess));
  }
}

CString MojieList::GetText(int index) const {
  // The block keeps the file's line ends; a line's text never holds CR LF (that pair ends it),
  // so each pair is one line end, and a lone CR, or a CR before CR LF, is the line's own.
  const std::string_view stored = GetTextView(index);
  std::string text;
  text.reserve(stored.size());
  std::size_t from = 0;
  for (std::size_t pair; (pair = stored.find("\r\n", from)) != std::string_view::npos; from = pair + 2) {
    text.append(stored, from, pair - from);
    text.push_back('\n');
  }
  text.append(stored, from);
  return CString(std::move(text));
}

void MojieList::AddFromBlock(std::size_t begin, std::size_t end, const MojieInfo& info) {
  // Ranges lie in file order inside the block; a place outside it would hand out bytes that are
  // not there.
  if (begin < m_textEnd) begin = m_textEnd;
  if (end > m_block.Size()) end = m_block.Size();
  if (end < begin) end = begin;
  m_ranges.Add(MojieTextRange{begin, end - begin});
  m_infos.Add(info);
  m_textEnd = end;
}

void MojieList::FinishLoad() {
  m_block.Truncate(m_textEnd);
  if (m_block.Capacity() > 2 * m_textEnd + kSlackBytes) m_block.ReleaseBeyond(m_textEnd);
  m_ranges.FreeExtra(2 * m_ranges.GetSize() + kSlackEntries);
  m_infos.FreeExtra(2 * m_infos.GetSize() + kSlackEntries);
}
