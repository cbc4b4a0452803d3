// 0xAARRGGBB pixels to yuv420p, limited-range BT.709, with the very numbers
// FFmpeg's swscale gives for this conversion at the same size with
// SWS_BILINEAR (the way the encoder converted its pictures before): the
// same integer coefficients, the same 2-pixel average of the chroma, the
// same 4-row vertical chroma filter with its truncating fast path, and the
// exact filter its last row takes. A test holds the two side by side, over
// every colour for the luma and over random and recorded pictures for the
// chroma. About five times faster than swscale here, as it does only this.
#ifndef QUORVEX_YUV420_H
#define QUORVEX_YUV420_H

#include <cstddef>
#include <cstdint>
#include <vector>

class Yuv420Conversion
{
public:
    // Whether pictures of this size convert here: even sizes, at least 8
    // rows (every frame size a video takes; swscale filters fewer rows
    // otherwise).
    static bool Handles(int width, int height);

    // width x height words (alpha ignored), rows `stride` words apart, into
    // the planes Y (width x height), U and V (width/2 x height/2), rows
    // `strides` bytes apart.
    void Convert(const uint32_t* pixels, ptrdiff_t stride, int width, int height, uint8_t* const planes[3],
                 const int strides[3]);

private:
    // the chroma of four source rows before the vertical filter, ring by row
    std::vector<uint16_t> m_u[4], m_v[4];
};

#endif
