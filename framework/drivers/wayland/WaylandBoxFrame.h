// A surface's pixels as one colour and a box: the surface itself shows the colour from a buffer
// of a few pixels stretched over it (wp_viewporter), a subsurface over it shows the box, which holds
// all that differs from the colour since the surface was last filled whole (the picture). So a
// black output or the picture's background costs no buffer of the output's size.
// The box's buffers are two at least, one more when the compositor holds both; each of the
// show's pixels is an n x n block of them at scale n (buffer_scale), so they stay sharp.
#pragma once

#include <wayland-client.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/drivers/wayland/WaylandFrame.h"
#include "framework/drivers/wayland/WaylandGlobals.h"
#include "framework/drivers/wayland/WaylandShmBuffer.h"

struct wp_viewport;

namespace fw {

class WaylandBoxFrame : public WaylandFrame {
public:
  // `surface` is `size` in the compositor's coordinates, which are the show's pixels; `viewport`
  // is its own.
  WaylandBoxFrame(const WaylandGlobals& globals, wl_surface* surface, wp_viewport* viewport, SIZE size, int scale);
  ~WaylandBoxFrame() override;

  bool Begin() override;
  void Fill(const RECT& r, std::uint32_t pixel) override;
  void Put(const RECT& r, const std::uint32_t* pixels, int stride) override;
  bool InPlace(const RECT& r, std::uint32_t** pixels, int* stride) override;
  void PutInPlace(const RECT& r) override;
  void End() override;
  void Commit() override;

private:
  // One of the box's buffers and the show pixels it holds (empty: none that count).
  struct Content {
    std::unique_ptr<WaylandShmBuffer> buffer;
    RECT box{};
  };
  // The back buffer holds the drawing's box as it was at Begin.
  bool Ready();
  // The drawing's box grows to hold `r`, what it gains in the drawing's colour.
  bool Cover(const RECT& r);
  bool Shape(Content& c, const RECT& box);
  // A rectangle of show pixels inside `box` in the pixels of a buffer holding it.
  RECT InBuffer(const RECT& r, const RECT& box) const;
  void FillBack(const RECT& r, std::uint32_t pixel);
  WaylandShmBuffer* FreeColorBuffer();

  wl_shm* m_shm;
  wl_surface* m_surface;
  wl_surface* m_boxSurface = nullptr;
  wl_subsurface* m_subsurface = nullptr;
  RECT m_all;  // the surface, in show pixels
  int m_scale;
  std::vector<std::unique_ptr<WaylandShmBuffer>> m_colors;  // a few pixels each, all one colour
  std::array<Content, kMaxWaylandBuffers> m_contents;

  // What the drawings made, for the next commit: the colour, the box and the buffer holding it.
  std::uint32_t m_color = 0;
  RECT m_box{};
  Content* m_front = nullptr;
  std::vector<RECT> m_unsent;  // show pixels in the box changed since the last commit
  // What the compositor has.
  bool m_committed = false;
  std::uint32_t m_sentColor = 0;
  RECT m_sentBox{};
  // The drawing under way.
  bool m_drawing = false;
  std::uint32_t m_drawColor = 0;
  RECT m_drawBox{};
  Content* m_back = nullptr;
  bool m_ready = false;
  std::vector<RECT> m_damage;  // show pixels
};

}  // namespace fw
