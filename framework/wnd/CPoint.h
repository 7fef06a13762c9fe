// A point with the framework's constructors, as mouse handlers receive it.
#pragma once

#include "framework/core/Types.h"

class CPoint : public POINT {
public:
  CPoint() = default;
  CPoint(int px, int py) {
    x = px;
    y = py;
  }
  CPoint(POINT p) : POINT(p) {}
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
};
