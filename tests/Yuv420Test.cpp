// The pictures' conversion to yuv420p against FFmpeg's swscale set up as the
// encoder set it up before (the same size, SWS_BILINEAR, limited-range
// BT.709 from full-range pixels): the planes must be the same to the byte,
// so an H.264 or VP9 file is the one the swscale conversion would give.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "FrameRenderer.h"
#include "RaceRecorder.h"
#include "RunRecorder.h"
#include "SortAlgo.h"
#include "Yuv420.h"

namespace {

// Three planes in one buffer, rows padded to 64 bytes as the encoder's
// frames are.
struct Planes
{
    Planes(int w, int h)
        : width(w), height(h), strides{Pad(w), Pad(w / 2), Pad(w / 2)},
          data(static_cast<size_t>(strides[0]) * h + 2 * static_cast<size_t>(strides[1]) * (h / 2) + 64, 0xAA)
    {
        uint8_t* base = data.data() + (64 - reinterpret_cast<uintptr_t>(data.data()) % 64) % 64;
        planes[0] = base;
        planes[1] = planes[0] + static_cast<size_t>(strides[0]) * h;
        planes[2] = planes[1] + static_cast<size_t>(strides[1]) * (h / 2);
    }
    static int Pad(int n) { return (n + 63) / 64 * 64; }

    // The first plane, row or column where the two differ, as text; empty
    // if they are the same.
    std::string Difference(const Planes& o) const
    {
        for (int p = 0; p < 3; ++p) {
            const int rows = p == 0 ? height : height / 2, cols = p == 0 ? width : width / 2;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < cols; ++x) {
                    const uint8_t a = planes[p][y * strides[p] + x], b = o.planes[p][y * o.strides[p] + x];
                    if (a != b)
                        return "plane " + std::string(1, "YUV"[p]) + " at (" + std::to_string(x) + ", " +
                               std::to_string(y) + "): " + std::to_string(a) + " instead of " + std::to_string(b);
                }
        }
        return "";
    }

    int width, height;
    int strides[3];
    std::vector<uint8_t> data;
    uint8_t* planes[3];
};

Planes Swscale(const uint32_t* pixels, ptrdiff_t stride, int w, int h)
{
    SwsContext* c =
        sws_getContext(w, h, AV_PIX_FMT_0RGB32, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(c, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    Planes out(w, h);
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels)};
    const int src_stride[1] = {static_cast<int>(stride * 4)};
    sws_scale(c, src, src_stride, 0, h, out.planes, out.strides);
    sws_freeContext(c);
    return out;
}

Planes Ours(const uint32_t* pixels, ptrdiff_t stride, int w, int h)
{
    Planes out(w, h);
    Yuv420Conversion conversion;
    conversion.Convert(pixels, stride, w, h, out.planes, out.strides);
    return out;
}

std::string Compare(const std::vector<uint32_t>& pixels, ptrdiff_t stride, int w, int h)
{
    return Ours(pixels.data(), stride, w, h).Difference(Swscale(pixels.data(), stride, w, h));
}

// Every colour once, 4096 x 4096: the luma of each, and the chroma of pairs
// of neighbouring colours four rows deep.
TEST(Yuv420Test, EveryColourAsSwscaleConvertsIt)
{
    const int side = 4096;
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i) | 0xFF000000u;
    EXPECT_EQ(Compare(pixels, side, side, side), "");
}

// Random pixels (alpha too, which is ignored) at sizes that leave every
// remainder of the wide steps, at the smallest height handled, and with rows
// further apart than the width.
TEST(Yuv420Test, RandomPicturesAtEverySize)
{
    struct Case { int width, height, stride; };
    const Case cases[] = {{64, 64, 64},     {66, 70, 66},     {2, 8, 2},       {34, 8, 40},
                          {640, 360, 640},  {1280, 720, 1300}, {1920, 1080, 1920}, {98, 130, 98}};
    std::mt19937 rng(31);
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels(static_cast<size_t>(c.stride) * c.height);
        for (uint32_t& p : pixels) p = rng();
        EXPECT_EQ(Compare(pixels, c.stride, c.width, c.height), "") << c.width << "x" << c.height;
    }
    EXPECT_TRUE(Yuv420Conversion::Handles(64, 64));
    EXPECT_FALSE(Yuv420Conversion::Handles(65, 64));
    EXPECT_FALSE(Yuv420Conversion::Handles(64, 63));
    EXPECT_FALSE(Yuv420Conversion::Handles(64, 6));
}

size_t Position(const char* name)
{
    for (size_t i = 0; i < g_algolist_size; ++i)
        if (g_algolist[i].name == name) return i;
    ADD_FAILURE() << name;
    return 0;
}

// Converts each frame both ways; counts them and the frames that differ.
struct BothWays : FrameSink
{
    BothWays(int w, int h) : width(w), height(h) {}
    void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override
    {
        ++frames;
        const std::string d = Ours(pixels, stride, width, height).Difference(Swscale(pixels, stride, width, height));
        if (!d.empty()) {
            ++differing;
            if (first.empty()) first = "frame " + std::to_string(frames - 1) + ", " + d;
        }
    }
    void WriteSound(const int16_t*, size_t) override {}
    int width, height;
    int frames = 0, differing = 0;
    std::string first;
};

// The frames as the recorders draw them: a race's panels with their status
// lines and text, and single runs in looks that colour every item its own.
TEST(Yuv420Test, RecordedFramesAsSwscaleConvertsThem)
{
    RenderSettings s;
    s.size = 300;
    s.delay_ms = 2.0;
    s.sound = false;
    s.max_length = 0.2;
    s.width = 640;
    s.height = 360;
    {
        BothWays sink(s.width, s.height);
        RecordRace(s, {Position("Merge Sort"), Position("Heap Sort"), Position("Shell Sort")}, sink, nullptr, nullptr);
        EXPECT_EQ(sink.frames, 12);
        EXPECT_EQ(sink.differing, 0) << sink.first;
    }
    for (int look : {LOOK_BARS, LOOK_RAINBOW_BARS, LOOK_COLOUR_CIRCLE, LOOK_PIXEL_MESH}) {
        s.look = look;
        s.algorithm = Position("Quick Sort (LR ptrs)");
        BothWays sink(s.width, s.height);
        RecordRun(s, sink, nullptr, nullptr);
        EXPECT_EQ(sink.frames, 12) << look;
        EXPECT_EQ(sink.differing, 0) << look << ": " << sink.first;
    }
}

} // namespace
