/*
 * Wraps one GL texture for a bitmap. The constructor locks the bitmap and uploads its pixels once.
 * Draw turns source-pixel edges into normalised texture coordinates and emits one textured quad.
 * The destructor deletes the name only while GL still recognises it. Upload rounds the size up to
 * powers of two and halves it while the driver's proxy check rejects it. It resamples with GLU
 * when it had to shrink or when repeating; otherwise the image goes into the corner of the larger
 * texture. The texel-scale fields connect Upload and Draw.
 */
#include "framework/renderer/LGLTexture.h"

#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LBitmapData.h"
#include "framework/renderer/LGLFunctions.h"

#include <vector>

namespace Orvo
{

LGLTexture::LGLTexture(const ConstRCPtr<LBitmap>& bitmap) : m_bitmap(bitmap)
{
    const RCPtr<LBitmapData> data = bitmap->Lock();
    // Flag 0 means linear filtering, edge clamping, no mipmaps: 4-byte BGRA pixels into an RGBA8
    // texture.
    Upload(data->GetFirstPixel(), data->GetWidth(), data->GetHeight(), data->GetStride(), GL_BGRA, GL_RGBA8,
           0);
}

LGLTexture::~LGLTexture()
{
    // A texture name that GL no longer recognises is not deleted.
    if (!IsValid())
        return;
    const GLuint name = m_name;
    LGLFunctions::Get().glDeleteTextures(1, &name);
}

bool LGLTexture::IsValid() const
{
    return m_name != NoName && LGLFunctions::Get().glIsTexture(m_name) == GL_TRUE;
}

std::int32_t LGLTexture::PowerOfTwoAtLeast(std::int32_t value)
{
    std::int32_t size = 1;
    // Stops at the first power of two reaching value or MaxSize, so 100 gives 128, and 0 or 1
    // gives 1.
    while (size < value && size < MaxSize)
        size *= 2;
    return size;
}

void LGLTexture::Upload(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                        std::int32_t stride, std::uint32_t format, std::int32_t internalFormat,
                        std::uint32_t flags, float scale)
{
    const LGLFunctions& gl = LGLFunctions::Get();
    // The name is generated once; a later Upload reuses it.
    if (m_name == NoName)
    {
        GLuint name = 0;
        gl.glGenTextures(1, &name);
        m_name = name;
    }
    gl.glBindTexture(m_target, m_name);

    // Alpha-only internal formats take one-byte alpha pixels; every other format takes 4-byte
    // pixels of the given format.
    const bool alpha = internalFormat == GL_ALPHA8 || internalFormat == GL_ALPHA4;
    const GLenum dataFormat = alpha ? GL_ALPHA : format;
    const std::int32_t bytesPerPixel = alpha ? 1 : 4;

    const bool nearest = (flags & Nearest) != 0;
    const bool mipMaps = (flags & MipMaps) != 0;
    const GLint minFilter = mipMaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                    : (nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = (flags & Repeat) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    gl.glTexParameteri(m_target, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(m_target, GL_TEXTURE_WRAP_T, wrap);

    std::int32_t textureWidth = PowerOfTwoAtLeast(width);
    std::int32_t textureHeight = PowerOfTwoAtLeast(height);
    bool halved = false;
    for (;;)
    {
        // The proxy target asks whether this size and format would fit without allocating; a width
        // of 0 means rejected. Both sides halve until accepted or 1×1, so 4096×1024 becomes
        // 2048×512.
        gl.glTexImage2D(GL_PROXY_TEXTURE_2D, 0, internalFormat, textureWidth, textureHeight, 0, dataFormat,
                        GL_UNSIGNED_BYTE, nullptr);
        GLint accepted = 0;
        gl.glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &accepted);
        if (accepted != 0 || (textureWidth == 1 && textureHeight == 1))
            break;
        textureWidth = textureWidth > 1 ? textureWidth / 2 : 1;
        textureHeight = textureHeight > 1 ? textureHeight / 2 : 1;
        halved = true;
    }
    // Storage is allocated empty and filled below, so a 100×60 image sits in the top-left of a
    // 128×64 texture.
    gl.glTexImage2D(m_target, 0, internalFormat, textureWidth, textureHeight, 0, dataFormat, GL_UNSIGNED_BYTE,
                    nullptr);
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    m_imageWidth = static_cast<float>(width) / scale;
    m_imageHeight = static_cast<float>(height) / scale;
    m_texelScaleX = 1.0f;
    m_texelScaleY = 1.0f;

    std::vector<std::uint8_t> scaled;
    std::int32_t uploadWidth = width;
    std::int32_t uploadHeight = height;
    std::int32_t rowLength = stride / bytesPerPixel;
    // Repeat needs the image to fill the whole texture, and a shrunk texture cannot hold it at
    // full size, so either case resamples to the texture size. 100 pixels into 128 gives a texel
    // scale of 1.28.
    if (halved || (flags & Repeat) != 0)
    {
        scaled.resize(static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight) *
                      static_cast<std::size_t>(bytesPerPixel));
        // The row length tells GLU the source's stride in pixels.
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        gl.gluScaleImage(dataFormat, width, height, GL_UNSIGNED_BYTE, pixels, textureWidth, textureHeight,
                         GL_UNSIGNED_BYTE, scaled.data());
        m_texelScaleX = static_cast<float>(textureWidth) / static_cast<float>(width);
        m_texelScaleY = static_cast<float>(textureHeight) / static_cast<float>(height);
        pixels = scaled.data();
        uploadWidth = textureWidth;
        uploadHeight = textureHeight;
        rowLength = textureWidth;
    }
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipMaps)
        gl.gluBuild2DMipmaps(m_target, internalFormat, uploadWidth, uploadHeight, dataFormat,
                             GL_UNSIGNED_BYTE, pixels);
    else
        gl.glTexSubImage2D(m_target, 0, 0, 0, uploadWidth, uploadHeight, dataFormat, GL_UNSIGNED_BYTE,
                           pixels);
    // Reset so later uploads that assume tightly packed rows read correctly.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void LGLTexture::Draw(const QuadEdges& texels, const QuadEdges& screen) const
{
    const LGLFunctions& gl = LGLFunctions::Get();
    gl.glBindTexture(m_target, m_name);
    // An unscaled 100-wide image in a 128-wide texture puts right edge 100 at 100/128 ≈ 0.78;
    // resampled, 100 × 1.28 / 128 gives exactly 1.
    const float scaleX = m_texelScaleX / static_cast<float>(m_textureWidth);
    const float scaleY = m_texelScaleY / static_cast<float>(m_textureHeight);
    const float left = texels.left * scaleX;
    const float top = texels.top * scaleY;
    const float right = texels.right * scaleX;
    const float bottom = texels.bottom * scaleY;
    // Corners go top-left, bottom-left, bottom-right, top-right, each with its matching texture
    // coordinate.
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(left, top);
    gl.glVertex2f(screen.left, screen.top);
    gl.glTexCoord2f(left, bottom);
    gl.glVertex2f(screen.left, screen.bottom);
    gl.glTexCoord2f(right, bottom);
    gl.glVertex2f(screen.right, screen.bottom);
    gl.glTexCoord2f(right, top);
    gl.glVertex2f(screen.right, screen.top);
    gl.glEnd();
}

} // namespace Orvo
