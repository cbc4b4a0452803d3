// The line of text above the bars in a rendered video: what runs, on what, and
// its counters so far. Drawn with cairo in the system's sans-serif font.
#ifndef QUORVEX_STATUSSTRIP_H
#define QUORVEX_STATUSSTRIP_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GroupDigits.h"

// A status line in parts, for a strip it must fit: `name` then `suffix` at
// the left, and at the right the first of the `right` forms (fullest first;
// the barest may be empty) that leaves room. Where no form leaves room for
// the whole left text, the name is elided with "…" (down to a few
// characters) beside the barest forms first, then with nothing at the
// right, and the suffix goes last.
struct StatusText
{
    std::string name;
    std::string suffix;
    std::vector<std::string> right;

    bool operator==(const StatusText& o) const { return name == o.name && suffix == o.suffix && right == o.right; }
};

// A count in at most five characters or so: "999", "9,999", "12k", "1.2M",
// "35M", "4.3G", rounded to the nearest.
std::string ShortCount(uint64_t n);

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

class StatusStrip
{
public:
    // The strip's height for a frame of the given height.
    static int HeightFor(int frame_height);

    // Draws into the top `height` rows of a frame of `width` columns whose
    // 0xAARRGGBB pixels start at `pixels`, rows `stride` words apart. The
    // buffer must stay where it is for the strip's life.
    StatusStrip(uint32_t* pixels, int width, int height, ptrdiff_t stride);
    ~StatusStrip();
    StatusStrip(const StatusStrip&) = delete;
    StatusStrip& operator=(const StatusStrip&) = delete;

    int height() const { return m_height; }

    // Black background, `left` at the left edge and `right` against the
    // right edge. Draws nothing if both texts are those of the last call and
    // the rows have not been drawn over since (say so with Invalidate).
    void Draw(const std::string& left, const std::string& right);
    // Draws the text fitted to the strip (Fit).
    void Draw(const StatusText& text);
    void Invalidate() { m_valid = false; }

    // The left and right texts that show `text` within the strip's width
    // with a gap of at least one character between them.
    void Fit(const StatusText& text, std::string& left, std::string& right) const;
    // The width the text takes in the strip's font, in pixels.
    double TextWidth(const std::string& text) const;
    // What the strip shows since the last Draw.
    const std::string& left() const { return m_left; }
    const std::string& right() const { return m_right; }

private:
    int m_width, m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::string m_left, m_right;
    bool m_valid = false;
    StatusText m_text; // the last text fitted, while m_fitted
    bool m_fitted = false;
};

// A title card filling a frame of width x height (0xAARRGGBB words, rows
// `stride` apart), in the status line's font: on black, `title` large, then
// `subtitle`, `text` wrapped to the frame's width, and `note` in yellow.
// Empty texts leave their lines out.
void DrawTitleCard(uint32_t* pixels, int width, int height, ptrdiff_t stride, const std::string& title,
                   const std::string& subtitle, const std::string& text, const std::string& note);

#endif
