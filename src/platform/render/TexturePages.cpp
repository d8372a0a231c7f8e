#include "platform/render/TexturePages.h"

#include "platform/Log.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Shelves are cut to heights of this step, so a text of one size can take the room of another of
// the same size; a picture taller than a shelf by less than a step's worth wastes little.
constexpr int ShelfStep = 4;
// On a page of pictures that come in any order (texts), a picture takes a shelf at most this much
// taller than itself (a third wasted at worst). A page filled tallest first takes the first shelf
// with room: whatever comes later is no taller, and the room beside a tall picture is used.
bool ShelfSuits(int shelfHeight, int height, bool tallestFirst) {
  return shelfHeight >= height && (tallestFirst || shelfHeight * 2 <= height * 3);
}

}  // namespace

void TexturePages::OpenPage(PixelSize size) {
  if (!packs) return;
  const int largest = std::max(backend.MaxTextureSize(), 1);
  size.width = std::clamp(size.width, DefaultPage.width, largest);
  size.height = std::clamp(size.height, 1, largest);
  openPage = NewPage(size);
  if (openPage >= 0) pages[static_cast<std::size_t>(openPage)].tallestFirst = true;
}

int TexturePages::NewPage(PixelSize size) {
  const TextureId texture = backend.CreateTexture(size.width, size.height, nullptr, 0);
  if (texture == 0) return -1;
  Log::Debug("texture page {}x{} ({} in use)", size.width, size.height, PageCount() + 1);
  Page page;
  page.texture = texture;
  page.size = size;
  // The white pixel for plain colour, framed like any picture, in the page's top-left corner; a
  // shelf of its own so a page of pictures that come tallest first keeps its order.
  Place place{};
  static constexpr std::uint32_t white = 0xFFFFFFFF;
  if (Find(page, 3, 3, place) && Upload(texture, place.x, 0, 1, 1, &white, 4)) {
    Take(page, place, 3);
    --page.pictures;  // not a picture anyone gives back: an empty page still goes
    const float u = 1.5f / static_cast<float>(size.width), v = 1.5f / static_cast<float>(size.height);
    page.white = {texture, u, v, u, v};
  }
  int index = -1;
  for (std::size_t i = 0; i < pages.size() && index < 0; ++i)
    if (pages[i].texture == 0) index = static_cast<int>(i);
  if (index < 0) {
    index = static_cast<int>(pages.size());
    pages.emplace_back();
  }
  pages[static_cast<std::size_t>(index)] = std::move(page);
  return index;
}

const TextureRegion* TexturePages::White(TextureId texture) const {
  const Page* first = nullptr;
  for (const Page& page : pages) {
    if (page.texture == 0 || page.white.texture == 0) continue;
    if (page.texture == texture) return &page.white;
    if (!first) first = &page;
  }
  return first ? &first->white : nullptr;
}

PixelSize TexturePages::PageFor(std::vector<PixelSize> sizes, int width) {
  std::sort(sizes.begin(), sizes.end(),
            [](PixelSize a, PixelSize b) { return a.height != b.height ? a.height > b.height : a.width > b.width; });
  Page page;
  page.size = {width, 1 << 30};
  page.tallestFirst = true;
  Place white{};
  if (Find(page, 3, 3, white)) Take(page, white, 3);
  for (const PixelSize size : sizes) {
    if (Large(size.width, size.height)) continue;
    Place place{};
    if (Find(page, size.width + 2, size.height + 2, place)) Take(page, place, size.width + 2);
  }
  return {width, page.shelvesEnd};
}

bool TexturePages::Find(Page& page, int width, int height, Place& place) {
  if (width > page.size.width || height > page.size.height) return false;
  // Room given back first, then the end of a shelf, then a new shelf.
  for (std::size_t s = 0; s < page.shelves.size(); ++s) {
    Shelf& shelf = page.shelves[s];
    // An empty shelf takes any picture it can hold.
    if (shelf.pictures > 0 ? !ShelfSuits(shelf.height, height, page.tallestFirst) : shelf.height < height) continue;
    for (const Span& span : shelf.free)
      if (span.width >= width) {
        place = {static_cast<int>(s), span.x};
        return true;
      }
    if (shelf.end + width <= page.size.width) {
      place = {static_cast<int>(s), shelf.end};
      return true;
    }
  }
  const int shelfHeight = std::min((height + ShelfStep - 1) / ShelfStep * ShelfStep, page.size.height);
  if (page.shelvesEnd + shelfHeight > page.size.height) return false;
  Shelf shelf;
  shelf.y = page.shelvesEnd;
  shelf.height = shelfHeight;
  page.shelves.push_back(std::move(shelf));
  page.shelvesEnd += shelfHeight;
  place = {static_cast<int>(page.shelves.size()) - 1, 0};
  return true;
}

void TexturePages::Take(Page& page, const Place& place, int width) {
  Shelf& shelf = page.shelves[static_cast<std::size_t>(place.shelf)];
  if (place.x == shelf.end) {
    shelf.end += width;
  } else {
    for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it)
      if (it->x == place.x) {
        it->x += width;
        it->width -= width;
        if (it->width == 0) shelf.free.erase(it);
        break;
      }
  }
  ++shelf.pictures;
  ++page.pictures;
}

bool TexturePages::Find(int pageIndex, int width, int height, Place& place) {
  Page& page = pages[static_cast<std::size_t>(pageIndex)];
  if (page.texture == 0 || !Find(page, width, height, place)) return false;
  place.page = pageIndex;
  return true;
}

bool TexturePages::Upload(TextureId page, int x, int y, int width, int height, const void* rgba, int pitch) {
  // The picture straight from the caller's pixels, then its frame a row or column at a time, so
  // no copy of a large picture is ever made.
  if (!backend.UpdateTexture(page, {x + 1, y + 1, width, height}, rgba, pitch)) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(rgba);
  const auto pixel = [&](int px, int py) {
    std::uint32_t value;
    std::memcpy(&value, bytes + static_cast<std::ptrdiff_t>(py) * pitch + px * 4, 4);
    return value;
  };
  staging.resize(static_cast<std::size_t>(std::max(width, height)) + 2);
  for (const bool top : {true, false}) {
    const int row = top ? 0 : height - 1;
    staging[0] = pixel(0, row);
    std::memcpy(&staging[1], bytes + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(width) * 4);
    staging[static_cast<std::size_t>(width) + 1] = pixel(width - 1, row);
    if (!backend.UpdateTexture(page, {x, top ? y : y + height + 1, width + 2, 1}, staging.data(), (width + 2) * 4))
      return false;
  }
  for (const bool left : {true, false}) {
    const int column = left ? 0 : width - 1;
    staging[0] = pixel(column, 0);
    for (int k = 0; k < height; ++k) staging[static_cast<std::size_t>(k) + 1] = pixel(column, k);
    staging[static_cast<std::size_t>(height) + 1] = pixel(column, height - 1);
    if (!backend.UpdateTexture(page, {left ? x : x + width + 1, y, 1, height + 2}, staging.data(), 4)) return false;
  }
  return true;
}

bool TexturePages::PutOnPage(Picture& picture, int width, int height, const void* rgba, int pitch) {
  if (!packs || Large(width, height)) return false;
  // With its frame of edge pixels.
  const int w = width + 2, h = height + 2;
  bool placed = false;
  Place place{};
  if (openPage >= 0) placed = Find(openPage, w, h, place);
  for (std::size_t p = 0; !placed && p < pages.size(); ++p)
    if (static_cast<int>(p) != openPage) placed = Find(static_cast<int>(p), w, h, place);
  if (!placed && Small(width, height)) {
    const int largest = std::max(backend.MaxTextureSize(), 1);
    const int page = NewPage({std::min(DefaultPage.width, largest), std::min(DefaultPage.height, largest)});
    placed = page >= 0 && Find(page, w, h, place);
  }
  if (!placed) return false;
  Page& page = pages[static_cast<std::size_t>(place.page)];
  const Shelf& shelf = page.shelves[static_cast<std::size_t>(place.shelf)];
  if (!Upload(page.texture, place.x, shelf.y, width, height, rgba, pitch)) {
    // This backend cannot write part of a texture: every picture gets its own from now on.
    packs = false;
    for (Page& empty : pages)
      if (empty.texture != 0 && empty.pictures == 0) {
        backend.DestroyTexture(empty.texture);
        empty = Page{};
      }
    openPage = -1;
    return false;
  }
  const auto pw = static_cast<float>(page.size.width), ph = static_cast<float>(page.size.height);
  picture.region = {page.texture, static_cast<float>(place.x + 1) / pw, static_cast<float>(shelf.y + 1) / ph,
                    static_cast<float>(place.x + 1 + width) / pw, static_cast<float>(shelf.y + 1 + height) / ph};
  picture.page = place.page;
  picture.shelf = place.shelf;
  picture.span = {place.x, w};
  Take(page, place, w);
  return true;
}

bool TexturePages::Large(int width, int height) {
  return static_cast<std::int64_t>(width) * height > LargePicture || width + 2 > DefaultPage.width ||
         height + 2 > DefaultPage.height;
}

bool TexturePages::Small(int width, int height) {
  return width + 2 <= DefaultPage.width && height + 2 <= DefaultPage.height / 4;
}

TextureId TexturePages::Add(int width, int height, const void* rgba, int pitch) {
  if (width <= 0 || height <= 0 || !rgba || pitch < width * 4) return 0;
  Picture picture;
  picture.used = true;
  // Writing into a page that this frame has drawn from makes the device finish those draws
  // first, in the middle of the frame; so a picture made while drawing has a texture of its own
  // for this frame and moves to a page when the next one starts.
  const bool later = drawing && packs && Small(width, height);
  if (later || !PutOnPage(picture, width, height, rgba, pitch)) {
    const TextureId own = backend.CreateTexture(width, height, rgba, pitch);
    if (own == 0) return 0;
    picture.region = {own};
  }
  std::uint32_t index;
  if (!freePictures.empty()) {
    index = freePictures.back();
    freePictures.pop_back();
    pictures[index] = picture;
  } else {
    index = static_cast<std::uint32_t>(pictures.size());
    pictures.push_back(picture);
  }
  if (later) {
    Moving move{index, width, height, {}};
    move.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      std::memcpy(&move.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                  static_cast<const std::uint8_t*>(rgba) + static_cast<std::ptrdiff_t>(y) * pitch,
                  static_cast<std::size_t>(width) * 4);
    moving.push_back(std::move(move));
  }
  return PictureBit | (index + 1);
}

void TexturePages::BeginFrame() {
  drawing = false;
  for (Moving& move : moving) {
    Picture& picture = pictures[move.index];
    const TextureId own = picture.region.texture;
    if (PutOnPage(picture, move.width, move.height, move.pixels.data(), move.width * 4)) backend.DestroyTexture(own);
  }
  moving.clear();
  drawing = true;
}

void TexturePages::Free(Page& page, Shelf& shelf, Span span) {
  auto it =
      std::lower_bound(shelf.free.begin(), shelf.free.end(), span.x, [](const Span& s, int x) { return s.x < x; });
  it = shelf.free.insert(it, span);
  if (it + 1 != shelf.free.end() && it->x + it->width == (it + 1)->x) {
    it->width += (it + 1)->width;
    shelf.free.erase(it + 1);
  }
  if (it != shelf.free.begin() && (it - 1)->x + (it - 1)->width == it->x) {
    (it - 1)->width += it->width;
    it = shelf.free.erase(it) - 1;
  }
  if (it->x + it->width == shelf.end) {
    shelf.end = it->x;
    shelf.free.erase(it);
  }
  --shelf.pictures;
  if (--page.pictures == 0) {
    const auto index = static_cast<int>(&page - pages.data());
    backend.DestroyTexture(page.texture);
    page = Page{};
    if (openPage == index) openPage = -1;
  }
}

void TexturePages::Remove(TextureId id) {
  if (!IsPicture(id)) return;
  const std::uint32_t index = (id & ~PictureBit) - 1;
  if (index >= pictures.size() || !pictures[index].used) return;
  Picture& picture = pictures[index];
  std::erase_if(moving, [index](const Moving& m) { return m.index == index; });
  if (picture.page < 0) {
    backend.DestroyTexture(picture.region.texture);
  } else {
    Page& page = pages[static_cast<std::size_t>(picture.page)];
    Free(page, page.shelves[static_cast<std::size_t>(picture.shelf)], picture.span);
  }
  picture = Picture{};
  freePictures.push_back(index);
}

TextureRegion TexturePages::Resolve(TextureId id) const {
  if (IsPicture(id)) {
    const std::uint32_t index = (id & ~PictureBit) - 1;
    if (index < pictures.size() && pictures[index].used) return pictures[index].region;
  }
  // Anything else, a picture given back included, is left for the backend to judge.
  return {id};
}

int TexturePages::PageCount() const {
  return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](const Page& p) { return p.texture != 0; }));
}

}  // namespace platform
