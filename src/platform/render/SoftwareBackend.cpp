#include "platform/render/SoftwareBackend.h"

#include "platform/render/RenderError.h"
#include "platform/render/SdlRenderCore.h"

#include <string>

namespace platform {

SoftwareBackend::SoftwareBackend(PixelSize size) : output(size) {
  if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384)
    throw RenderError("off-screen image size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " is out of range");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw RenderError(std::string("cannot make the off-screen image: ") + SDL_GetError());
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    throw RenderError(std::string("cannot start the software renderer: ") + SDL_GetError());
  }
  surface = s;
  core = std::make_unique<SdlRenderCore>(r);
}

SoftwareBackend::~SoftwareBackend() {
  core.reset();  // the renderer goes before the surface it draws into
  SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
}

void SoftwareBackend::BeginFrame(Color clear) { core->BeginFrame(clear); }
void SoftwareBackend::EndFrame() { SDL_RenderFlush(core->Renderer()); }
void SoftwareBackend::SetClip(const PixelRect* rect) { core->SetClip(rect); }
void SoftwareBackend::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  core->DrawGeometry(texture, vertices, indices);
}
TextureId SoftwareBackend::CreateTexture(int width, int height, const void* rgba, int pitch) {
  return core->CreateTexture(width, height, rgba, pitch);
}
void SoftwareBackend::DestroyTexture(TextureId texture) { core->DestroyTexture(texture); }
bool SoftwareBackend::ReadPixel(int x, int y, Rgba8& out) const { return core->ReadPixel(x, y, out); }
std::string SoftwareBackend::SavePng(const std::filesystem::path& file, const PixelRect* region) const {
  return core->SavePng(file, region);
}

}  // namespace platform
