// Graphics-object handles where the platform has none: one base for every kind, so that the
// generic calls take any of them while one kind is not passed for another without a cast.
#pragma once

#include "framework/core/Types.h"

class CGdiObject;

namespace fw {

class GdiObject {
public:
  virtual ~GdiObject() = default;
  // Stock objects belong to the platform: deleting one does nothing.
  virtual bool IsStock() const { return false; }
  // How many device contexts have this object selected; the platform refuses to delete an
  // object while it is selected, so a device context never draws with a freed one.
  int selectCount = 0;
  // The class-library object that owns this handle, if any, so that selecting another object
  // can hand back the previous one as the object the caller created.
  CGdiObject* wrapper = nullptr;
};

class Brush : public GdiObject {
public:
  explicit Brush(COLORREF color, bool stock = false) : m_color(color), m_stock(stock) {}
  COLORREF Color() const { return m_color; }
  bool IsStock() const override { return m_stock; }

private:
  COLORREF m_color;
  bool m_stock;
};

// The cursor and icon resources the system names; only "none" (NULL) is ever used.
struct CursorResource;
struct IconResource;

}  // namespace fw

using HGDIOBJ = fw::GdiObject*;
using HBRUSH = fw::Brush*;
using HCURSOR = fw::CursorResource*;
using HICON = fw::IconResource*;
