// Ownership of the platform's graphics object handles.
#include "framework/gdi/CGdiObject.h"

#include <unordered_map>
#include <unordered_set>

#include "framework/drivers/win32/Win32GdiHandles.h"

namespace {

// One thread draws, so plain tables serve.
std::unordered_map<HGDIOBJ, CGdiObject*>& Owners() {
  static std::unordered_map<HGDIOBJ, CGdiObject*> owners;
  return owners;
}

std::unordered_set<HGDIOBJ>& Utf8Fonts() {
  static std::unordered_set<HGDIOBJ> fonts;
  return fonts;
}

}  // namespace

namespace fw {

CGdiObject* GdiOwnerOf(HGDIOBJ object) {
  const auto found = Owners().find(object);
  return found == Owners().end() ? nullptr : found->second;
}

void MarkUtf8Font(HGDIOBJ font, bool utf8) {
  if (font == nullptr) return;
  if (utf8) Utf8Fonts().insert(font);
  else Utf8Fonts().erase(font);
}

bool IsUtf8Font(HGDIOBJ font) { return font != nullptr && Utf8Fonts().count(font) != 0; }

}  // namespace fw

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (object == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = object;
  Owners().emplace(object, this);  // a handle attached twice stays its first owner's
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  if (object != nullptr) {
    const auto found = Owners().find(object);
    if (found != Owners().end() && found->second == this) Owners().erase(found);
  }
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  HGDIOBJ object = Detach();
  if (!::DeleteObject(object)) return FALSE;
  // The handle's value may come back for a font that reads its text in the ANSI code page.
  fw::MarkUtf8Font(object, false);
  return TRUE;
}
