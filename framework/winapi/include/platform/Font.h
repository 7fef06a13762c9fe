// A logical font where the platform has none: its record, realised by the text engine when text
// is measured or drawn.
#pragma once

#include "framework/core/GdiObject.h"
#include "framework/winapi/gdi/TextDriver.h"

namespace fw {

class Font : public GdiObject {
public:
  explicit Font(const LogicalFont& logical, bool stock = false) : m_logical(logical), m_stock(stock) {}
  const LogicalFont& Logical() const { return m_logical; }
  bool IsStock() const override { return m_stock; }

private:
  LogicalFont m_logical;
  bool m_stock;
};

}  // namespace fw

using HFONT = fw::Font*;
