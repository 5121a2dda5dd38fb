// A single-channel GL texture whose pixels stay on the CPU, so it can be uploaded again after the
// context is lost.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend/Gl.h"

namespace platform {

class GlTexture {
  public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Rows top first.
    void SetPixels(int width, int height, std::vector<uint8_t> pixels);
    void Create();
    void Release(bool contextAlive);
    void Bind(int unit) const;
    GLuint Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    GLuint id_ = 0;
};

}  // namespace platform
