// The saver's settings record: the picture files in show order and the thirteen options, as the
// settings file "Gravnel.ini" holds them.
#pragma once

#include "framework/core/CStringArray.h"
#include "framework/core/Types.h"

struct SaverSettings {
  CStringArray files;   // "Filez"
  BOOL random;          // "Random": shuffle the file order
  BOOL maximize;        // "Maximize": always scale each picture to fit
  BOOL shrink;          // "Shrink": never draw larger than fits
  BOOL zoomEffect;      // "ZoomEffect": use each picture's own "Zoom="
  BOOL zooming;         // "Zooming": apply zoomLevel
  int zoomLevel;        // "ZoomLevel": global zoom in percent
  BOOL fixedTime;       // "FixedTime": every picture gets fixedTimeCount
  int fixedTimeCount;   // "FixedTimeCount": in ticks of 100 ms
  BOOL margin;          // "Margin": keep margins free in full-screen drawing
  int topMargin;        // pixels
  int leftMargin;
  int rightMargin;
  int bottomMargin;
};
