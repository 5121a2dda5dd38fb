/*
 * Keeps the pixels on the CPU and makes the GL texture from them on demand; setting new pixels
 * uploads at once only if the texture already exists.
 */
#include "platform/frontend/GlTexture.h"

namespace platform {

GlTexture::~GlTexture() {
    Release(true);
}

void GlTexture::SetPixels(int width, int height, std::vector<uint8_t> pixels) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    if (id_) Create();
}

void GlTexture::Create() {
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed bytes; with GL's default alignment of 4, a 5-pixel row would be read
    // as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels_.empty() ? nullptr : pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The id is forgotten even when the context is gone, so Create() then generates a new one.
void GlTexture::Release(bool contextAlive) {
    if (id_ && contextAlive) glDeleteTextures(1, &id_);
    id_ = 0;
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace platform
