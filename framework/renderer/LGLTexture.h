#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/LBitmap.h"

#include <cstdint>

namespace Orvo
{

// A quad's edges, in texels or in pixels.
struct QuadEdges
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// One GL texture holding an image in the top-left corner of a power-of-two texture: a bitmap's
// whole image (shared by every part cut from it) or a font's glyph atlas. Made and drawn while the
// renderer's context is current; releasing it deletes the texture name.
class LGLTexture : public virtual LRefCountedObject
{
public:
    // Upload flags.
    static constexpr std::uint32_t Nearest = 1;
    static constexpr std::uint32_t Repeat = 2;
    static constexpr std::uint32_t MipMaps = 4;
    static constexpr std::int32_t MaxSize = 16384;

    LGLTexture() = default;
    // A texture of the bitmap's whole image, uploaded now.
    explicit LGLTexture(const ConstRCPtr<LBitmap>& bitmap);
    ~LGLTexture() override;
    LGLTexture(const LGLTexture&) = delete;
    LGLTexture& operator=(const LGLTexture&) = delete;

    // Uploads an image of rows `stride` bytes apart in the given GL format (bytes); an alpha
    // internal format takes one byte per pixel. Scale divides the image size the texture reports.
    void Upload(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                std::uint32_t format, std::int32_t internalFormat, std::uint32_t flags, float scale = 1.0f);

    // One quad from the texels onto the screen pixels, corners in the order left-top, left-bottom,
    // right-bottom, right-top.
    void Draw(const QuadEdges& texels, const QuadEdges& screen) const;

    bool IsValid() const;
    std::uint32_t GetName() const { return m_name; }
    std::int32_t GetTextureWidth() const { return m_textureWidth; }
    std::int32_t GetTextureHeight() const { return m_textureHeight; }
    float GetImageWidth() const { return m_imageWidth; }
    float GetImageHeight() const { return m_imageHeight; }
    const ConstRCPtr<LBitmap>& GetBitmap() const { return m_bitmap; }

    // The smallest power of two not below the value, at most MaxSize.
    static std::int32_t PowerOfTwoAtLeast(std::int32_t value);

private:
    static constexpr std::uint32_t NoName = 0xFFFFFFFFu;

    std::uint32_t m_target = 0x0DE1; // GL_TEXTURE_2D
    std::uint32_t m_name = NoName;
    std::int32_t m_textureWidth = 0;
    std::int32_t m_textureHeight = 0;
    float m_imageWidth = 0.0f;
    float m_imageHeight = 0.0f;
    // Texels of the uploaded picture per texel of the original, below 1 when it had to shrink.
    float m_texelScaleX = 1.0f;
    float m_texelScaleY = 1.0f;
    ConstRCPtr<LBitmap> m_bitmap;
};

} // namespace Orvo
