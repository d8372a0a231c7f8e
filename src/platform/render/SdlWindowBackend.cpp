/*
 * Draws into a window by passing each backend call to the SDL core it owns. Geometry comes through
 * the base class's DrawGeometry, which has resolved the texture and moved the coordinates before
 * DrawTriangles is reached, so the core sees only ids it made itself.
 */
#include "platform/render/SdlWindowBackend.h"

#include "platform/render/SdlRenderCore.h"

namespace platform {

SdlWindowBackend::SdlWindowBackend(std::unique_ptr<SdlRenderCore> c) : core(std::move(c)) {}
// Defined here because deleting the core through its unique_ptr needs the complete type, which
// this file includes.
SdlWindowBackend::~SdlWindowBackend() = default;

PixelSize SdlWindowBackend::OutputSize() const { return core->OutputSize(); }
void SdlWindowBackend::BeginFrame(Color clear) { core->BeginFrame(clear); }
// May block until the display refreshes when vertical sync is on. ReadPixel and SavePng belong
// before this call, as the back buffer's contents are undefined after it.
void SdlWindowBackend::EndFrame() { SDL_RenderPresent(core->Renderer()); }
void SdlWindowBackend::SetClip(const PixelRect* rect) { core->SetClip(rect); }
void SdlWindowBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
  core->DrawGeometry(texture, vertices, indices);
}
TextureId SdlWindowBackend::CreateTexture(int width, int height, const void* rgba, int pitch) {
  return core->CreateTexture(width, height, rgba, pitch);
}
void SdlWindowBackend::DestroyTexture(TextureId texture) { core->DestroyTexture(texture); }
bool SdlWindowBackend::UpdateTexture(TextureId texture, const PixelRect& area, const void* rgba, int pitch) {
  return core->UpdateTexture(texture, area, rgba, pitch);
}
int SdlWindowBackend::MaxTextureSize() const { return core->MaxTextureSize(); }
bool SdlWindowBackend::ReadPixel(int x, int y, Rgba8& out) const { return core->ReadPixel(x, y, out); }
std::string SdlWindowBackend::SavePng(const std::filesystem::path& file, const PixelRect* region) const {
  return core->SavePng(file, region);
}

}  // namespace platform
