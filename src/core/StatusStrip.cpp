#include "StatusStrip.h"

#include <algorithm>
#include <vector>

#include <cairo.h>

int StatusStrip::HeightFor(int frame_height)
{
    return std::max(16, frame_height / 20);
}

namespace {

void SelectFont(cairo_t* cr, double size)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// The words of text in lines no wider than `width` at the current font; a
// word wider than that has a line of its own.
std::vector<std::string> WrapWords(cairo_t* cr, const std::string& text, double width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of(' ', i);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, longer.c_str(), &extents);
        if (!line.empty() && extents.x_advance > width) {
            lines.push_back(line);
            line = word;
        }
        else {
            line = longer;
        }
        i = end;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

StatusStrip::StatusStrip(uint32_t* pixels, int width, int height, ptrdiff_t stride)
    : m_width(width), m_height(height)
{
    // cairo's RGB24 is a native 32-bit word 0xXXRRGGBB per pixel
    m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24,
                                                    width, height, static_cast<int>(stride * 4));
    m_cr = cairo_create(m_surface);
    SelectFont(m_cr, height * 0.5);
}

StatusStrip::~StatusStrip()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void StatusStrip::Draw(const std::string& left, const std::string& right)
{
    if (m_valid && left == m_left && right == m_right) return;
    m_left = left;
    m_right = right;
    m_valid = true;

    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_paint(m_cr);

    const double margin = 10; // the bars' own margin
    cairo_font_extents_t font;
    cairo_font_extents(m_cr, &font);
    // the text's box centred in the strip
    const double baseline = (m_height - (font.ascent + font.descent)) / 2 + font.ascent;

    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_move_to(m_cr, margin, baseline);
    cairo_show_text(m_cr, left.c_str());

    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, right.c_str(), &extents);
    cairo_set_source_rgb(m_cr, 0.75, 0.75, 0.75);
    cairo_move_to(m_cr, m_width - margin - extents.x_advance, baseline);
    cairo_show_text(m_cr, right.c_str());
    cairo_surface_flush(m_surface);
}

void DrawTitleCard(uint32_t* pixels, int width, int height, ptrdiff_t stride, const std::string& title,
                   const std::string& subtitle, const std::string& text, const std::string& note)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, static_cast<int>(stride * 4));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);

    // the status line's text size, the title three times as large
    const double small = StatusStrip::HeightFor(height) * 0.5;
    const double margin = std::max(10.0, width / 16.0);
    double y = height / 4.0;
    const auto show = [&](const std::string& line, double size, double r, double g, double b) {
        SelectFont(cr, size);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        y += font.ascent;
        cairo_set_source_rgb(cr, r, g, b);
        cairo_move_to(cr, margin, y);
        cairo_show_text(cr, line.c_str());
        y += font.descent + size * 0.3;
    };
    if (!title.empty()) show(title, small * 3, 1, 1, 1);
    if (!subtitle.empty()) show(subtitle, small * 1.2, 0.75, 0.75, 0.75);
    y += small;
    SelectFont(cr, small);
    for (const std::string& line : WrapWords(cr, text, width - 2 * margin)) show(line, small, 1, 1, 1);
    if (!note.empty()) {
        y += small * 0.5;
        SelectFont(cr, small);
        for (const std::string& line : WrapWords(cr, note, width - 2 * margin)) show(line, small, 1, 0.85, 0.2);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
