// Emptying and settling the picture list between files.
#include "mojie/MojieList.h"

namespace {

// Memory kept beyond the texts: up to the texts' size again plus a little, so a file of about
// the same size as the last one loads into the pages it left.
constexpr std::size_t kSlackBytes = std::size_t{4} << 20;
constexpr int kSlackEntries = 4096;

}  // namespace

void MojieList::RemoveAll(std::size_t textBytes) {
  m_block.Clear();
  m_pending = 0;
  m_ranges.RemoveAll();
  m_infos.RemoveAll();
  // Only a hint: a block that cannot grow now grows, or fails, as lines come.
  if (textBytes > 0) m_block.Reserve(textBytes);
}

void MojieList::FinishLoad() {
  m_block.Truncate(m_pending);
  if (m_block.Capacity() > 2 * m_pending + kSlackBytes) m_block.ReleaseBeyond(m_pending);
  m_ranges.FreeExtra(2 * m_ranges.GetSize() + kSlackEntries);
  m_infos.FreeExtra(2 * m_infos.GetSize() + kSlackEntries);
}
