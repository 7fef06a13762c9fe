// Reads a file straight into a block that keeps its bytes, and finds the lines there, so that a
// reader wanting most of a large file's text (the picture reader) copies nothing a second time.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/core/LineReader.h"
#include "framework/core/PageBuffer.h"

namespace fw {

class KeptLineReader {
public:
  using Mode = LineReader::Mode;

  // One line in the block: its text without the line end, valid until the next call (the block
  // may move as it grows), and where it lies, which stays true while the block keeps the bytes.
  struct Line {
    std::string_view text;
    std::size_t begin = 0;
    std::size_t next = 0;  // just past its line end: where the next line begins
  };

  // The same size as the line splitter's, for the same reason: the bytes just read are still in
  // the core's cache when they are searched.
  static constexpr std::size_t kReadSize = LineReader::kBlockSize;

  // Reads from `fd` (owned by the caller, and read from its current position) into `block` after
  // the bytes it holds, which stay untouched. The lines follow the rules of LineReader in `mode`;
  // the block keeps each line's own line end.
  KeptLineReader(int fd, PageBuffer& block, Mode mode = Mode::Text, std::size_t readSize = kReadSize);
  KeptLineReader(const KeptLineReader&) = delete;
  KeptLineReader& operator=(const KeptLineReader&) = delete;

  // The next line; false at the end of the file. A read error ends the file quietly.
  bool Next(Line& line);

  // Passes over every line up to the next one that equals `wanted` (no CR, LF or 0x1A in it) and
  // hands that one out; false when the file ends first, everything then having been read. Only
  // line starts that could begin `wanted` are looked at, so the lines passed over cost little
  // more than reading them.
  bool SkipTo(std::string_view wanted, Line& line);

  // The bytes from `from` up to the next line are not wanted: when the next call is Next and it
  // has to read more, they are dropped first and the line still being read moves down to `from`,
  // so a file whose lines are mostly passed over holds about one read's worth of memory. Any
  // other call forgets the wish. The caller must hold no place at or after `from` by then.
  void Forget(std::size_t from) { m_forget = from; }

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Reads one more piece at the block's end; false when nothing more came.
  bool Fill();
  // Drops the forgotten bytes before the line being read.
  void ApplyForget();
  // Whether the line at `at` equals `wanted`: 1 yes (`next` set), 0 no, -1 not known before
  // more is read.
  int MatchAt(std::size_t at, std::string_view wanted, std::size_t& next);
  // The first LF at or after `from` that is followed by what `wanted` starts with (at the end of
  // the file: any LF with a byte after it), or kNone; `from` then tells where to go on after
  // more is read.
  std::size_t FindCandidate(std::size_t& from, std::string_view wanted);
  // The first LF at or after `from`, or the end of the bytes read.
  std::size_t FindLineEnd(std::size_t from);
  // Text mode's end of the file at a 0x1A: what follows `at` is not the file's.
  void Cut(std::size_t at);
  // Cuts at the first 0x1A between `from` and `end` in text mode; true when there was one.
  bool EndsAt(std::size_t from, std::size_t end);
  bool Hand(Line& line, std::size_t stop, std::size_t next);

  int m_fd;
  PageBuffer& m_block;
  Mode m_mode;
  std::size_t m_readSize;
  std::size_t m_start;    // the block's size when reading began: bytes before are not the file's
  std::size_t m_begin;    // first byte of the line being read
  std::size_t m_scanned;  // bytes from m_begin to here hold no LF
  std::size_t m_forget = kNone;
  bool m_eof = false;
};

}  // namespace fw
