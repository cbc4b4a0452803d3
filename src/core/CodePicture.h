// The code pane of a rendered video: the algorithm's listing (or the user's
// script) beside the bars, the line of the access shown lit, the watched
// variables below. Drawn with cairo in a monospace font.
#ifndef QUORVEX_CODEPICTURE_H
#define QUORVEX_CODEPICTURE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

// The lines of the code shown for the catalogue or user's algorithm at
// `position`, and the names of its watched variables; no lines if it has no
// code to show.
void AlgorithmCode(size_t position, std::vector<std::string>& lines, std::vector<std::string>& watch_names);

class CodePicture
{
public:
    // The lit line's background, 0xAARRGGBB.
    static constexpr uint32_t LIT = 0xFF28508C;

    // The pane's width for a frame of the given width.
    static int WidthFor(int frame_width);

    // Draws into a width x height area whose 0xAARRGGBB pixels start at
    // `pixels`, rows `stride` words apart; the buffer must stay where it is.
    CodePicture(uint32_t* pixels, int width, int height, ptrdiff_t stride, std::vector<std::string> lines,
                std::vector<std::string> watch_names);
    ~CodePicture();
    CodePicture(const CodePicture&) = delete;
    CodePicture& operator=(const CodePicture&) = delete;

    // Lights `line` (from 1; 0 none) and writes the watches' values.
    // Draws nothing if both are those of the last call.
    void Draw(int line, const std::vector<int64_t>& watches);

    // The rows line n (from 1) takes: from LineTop(n) to LineTop(n + 1).
    int LineTop(int n) const;

private:
    int m_width, m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::vector<std::string> m_lines, m_watch_names;
    double m_line_height = 0, m_font_size = 0;
    int m_top = 0; // the first line's first row
    int m_lit = -1;
    std::vector<int64_t> m_watches;
};

#endif
