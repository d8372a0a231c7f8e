#pragma once

#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <vector>

namespace platform {

// Where a picture lies: the texture holding it and its texture coordinates in that texture.
struct TextureRegion {
  TextureId texture = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool Whole() const { return u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1; }
};

// Pictures packed into a few shared textures (pages) of one backend, so that drawing different
// pictures one after another is one call to the backend. A picture is framed by a copy of its own
// edge pixels, so smoothing at its border samples exactly as a texture of its own would with
// clamped edges; texture coordinates must stay within 0..1 of the picture. A picture too large
// for a page, or a backend that cannot write into part of a texture, gets a texture of its own.
//
// Ids it hands out have the top bit set, so they never clash with the backend's own texture ids;
// anything drawing them resolves them here first (the backend's DrawGeometry and TriangleBatch do).
class TexturePages {
 public:
  explicit TexturePages(RenderBackend& backend) : backend(backend) {}
  // Gives nothing back: the pages belong to the backend, which frees them when it goes.
  ~TexturePages() = default;
  TexturePages(const TexturePages&) = delete;
  TexturePages& operator=(const TexturePages&) = delete;

  // The next pictures go to a new page of at least this size (up to the largest texture the
  // backend takes), when a set of known size is about to come: a sprite folder, say.
  void OpenPage(PixelSize size);
  // RGBA pixels as for RenderBackend::CreateTexture; 0 when no texture could be made.
  TextureId Add(int width, int height, const void* rgba, int pitch);
  // Gives the picture's room back; a page left empty gives its texture back to the backend.
  void Remove(TextureId picture);
  // Frames: pictures added between BeginFrame and EndFrame are drawn from textures of their own
  // until the next BeginFrame moves them to a page, so the device never waits in mid-frame.
  // Call BeginFrame before the frame draws anything.
  void BeginFrame();
  void EndFrame() { drawing = false; }

  static bool IsPicture(TextureId id) { return (id & PictureBit) != 0; }
  // A white pixel on the page `texture` (or, for any other texture, on the first page): plain
  // colour drawn from it looks as untextured colour does, so it need not break a batch of
  // pictures. Null when there is no page.
  const TextureRegion* White(TextureId texture) const;
  // What to draw for an id: a picture's page and place; any other id is itself, whole.
  TextureRegion Resolve(TextureId id) const;
  int PageCount() const;
  // The size of a page of this width that holds pictures of these sizes, each with its frame,
  // packed tallest first as Add packs them.
  static PixelSize PageFor(std::vector<PixelSize> sizes, int width);

  // Pages are this size unless a set asks for more (texts fill them: wide and low). A picture
  // of more pixels than LargePicture (a full-screen background, say), wider than this or taller
  // gets a texture of its own: on a shelf it would leave most of the shelf's height empty, and
  // such pictures are few and seldom drawn between others.
  static constexpr PixelSize DefaultPage{1024, 256};
  static constexpr std::int64_t LargePicture = 1024 * 128;

 private:
  static constexpr TextureId PictureBit = TextureId{1} << 31;
  struct Span {
    int x, width;
  };
  struct Shelf {
    int y = 0, height = 0;
    int end = 0;  // the first column never handed out
    int pictures = 0;
    std::vector<Span> free;  // given back, left of end, merged with their neighbours
  };
  struct Page {
    TextureId texture = 0;  // 0: a free slot
    PixelSize size;
    int shelvesEnd = 0;  // the first row no shelf holds
    int pictures = 0;
    std::vector<Shelf> shelves;
    bool tallestFirst = false;  // made by OpenPage for a set that comes tallest first
    TextureRegion white;        // the centre of a white pixel the page holds for plain colour
  };
  struct Picture {
    TextureRegion region;
    int page = -1;  // -1: a texture of its own
    int shelf = 0;
    Span span{0, 0};
    bool used = false;
  };
  struct Place {
    int shelf, x;
    int page = -1;
  };
  struct Moving {  // a picture made while drawing, for the next frame to move to a page
    std::uint32_t index;
    int width, height;
    std::vector<std::uint32_t> pixels;
  };

  // Room for width x height on the page (a new shelf made if need be), not yet taken.
  static bool Find(Page& page, int width, int height, Place& place);
  static void Take(Page& page, const Place& place, int width);
  bool Find(int page, int width, int height, Place& place);
  // Finds room on a page (a new one for a small picture), writes the picture there and takes the
  // room; false, and the picture as it was, when no page takes it.
  bool PutOnPage(Picture& picture, int width, int height, const void* rgba, int pitch);
  static bool Small(int width, int height);  // a new page is made for it when none has room
  static bool Large(int width, int height);  // never on a page
  // Writes the picture at (x + 1, y + 1) of the page and its frame around it.
  bool Upload(TextureId page, int x, int y, int width, int height, const void* rgba, int pitch);
  int NewPage(PixelSize size);
  void Free(Page& page, Shelf& shelf, Span span);

  RenderBackend& backend;
  std::vector<Page> pages;
  std::vector<Picture> pictures;  // id without the top bit - 1 -> picture
  std::vector<std::uint32_t> freePictures;
  std::vector<std::uint32_t> staging;  // a row or column of a frame, reused
  int openPage = -1;                   // the page OpenPage made, tried first
  bool packs = true;                   // false once the backend could not write part of a page
  bool drawing = false;                // between BeginFrame and EndFrame
  std::vector<Moving> moving;
};

}  // namespace platform
