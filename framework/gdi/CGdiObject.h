// The class library's owner of one graphics object handle.
#pragma once

#include "framework/core/Types.h"

class CGdiObject {
public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  // Deletes the object it owns, as the class library does, so that a font or bitmap made for
  // one drawing cannot outlive it by accident.
  virtual ~CGdiObject();

  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  HGDIOBJ m_hObject = nullptr;
};

namespace fw {
// The first CGdiObject that attached `object` and still holds it; null for none.
CGdiObject* GdiOwnerOf(HGDIOBJ object);
}  // namespace fw
