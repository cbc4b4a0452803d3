/*
 * Draws the code pane with cairo into a pixel buffer the caller owns. AlgorithmCode gathers the
 * lines and watch names, from the user's script file or from the catalogue listing. The
 * constructor picks a font size that fits them, and Draw repaints the background, lit line, text
 * and watch values unless nothing changed. LineTop gives the rows that both the lit rectangle and
 * the text use.
 */
#include "CodePicture.h"

#include <algorithm>
#include <fstream>

#include <cairo.h>

#include "AlgoListing.h"
#include "SortAlgo.h"
#include "UserAlgo.h"

void AlgorithmCode(size_t position, std::vector<std::string>& lines, std::vector<std::string>& watch_names)
{
    lines.clear();
    watch_names.clear();
    // A user algorithm is checked first; its script gives no watch names, so Draw labels its
    // watches "pointer 1", "pointer 2" and so on.
    if (const UserAlgorithm* user = UserAlgorithmAt(position)) {
        std::ifstream in(user->path);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
    }
    else if (const AlgoListing* listing = FindListing(AlgoEntry(position))) {
        lines = ListingLines(*listing);
        watch_names = WatchNames(*listing);
    }
}

int CodePicture::WidthFor(int frame_width)
{
    // Two fifths of the frame, rounded down to even, since '&' binds after '*' and '/': 1283 gives
    // 2566 / 5 = 513, then 512.
    return frame_width * 2 / 5 & ~1;
}

CodePicture::CodePicture(uint32_t* pixels, int width, int height, ptrdiff_t stride, std::vector<std::string> lines,
                         std::vector<std::string> watch_names)
    : m_width(width), m_height(height), m_lines(std::move(lines)), m_watch_names(std::move(watch_names))
{
    // The stride is counted in 32-bit words and cairo wants bytes, hence the factor of four.
    m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24,
                                                    width, height, static_cast<int>(stride * 4));
    m_cr = cairo_create(m_surface);
    cairo_select_font_face(m_cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // every line and the watches' line fit the height; the longest line the
    // width, down to a size still readable
    size_t longest = 1;
    for (const std::string& l : m_lines) longest = std::max(longest, l.size());
    const double rows = static_cast<double>(m_lines.size() + 3);
    // Rows are the lines plus three for the watches' line and margins. For 20 lines at height 600,
    // 600 / 23 / 1.35 ≈ 19.3; a 40-character longest line at width 512 gives 819.2 / 42 ≈ 19.5;
    // the size is 19.3, kept within 6 to 28.
    m_font_size = std::max(6.0, std::min({height / rows / 1.35, width * 1.6 / static_cast<double>(longest + 2), 28.0}));
    cairo_set_font_size(m_cr, m_font_size);
    m_line_height = m_font_size * 1.35;
    m_top = static_cast<int>(m_font_size);
}

CodePicture::~CodePicture()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

int CodePicture::LineTop(int n) const
{
    return m_top + static_cast<int>((n - 1) * m_line_height);
}

void CodePicture::Draw(int line, const std::vector<int64_t>& watches)
{
    // An out-of-range line lights nothing instead of a row past the listing.
    if (line < 0 || static_cast<size_t>(line) > m_lines.size()) line = 0;
    // m_lit starts at -1, so the first call always draws.
    if (line == m_lit && watches == m_watches) return;
    m_lit = line;
    m_watches = watches;

    cairo_set_source_rgb(m_cr, 0.08, 0.08, 0.08);
    cairo_paint(m_cr);
    if (line > 0) {
        cairo_set_source_rgb(m_cr, ((LIT >> 16) & 0xFF) / 255.0, ((LIT >> 8) & 0xFF) / 255.0, (LIT & 0xFF) / 255.0);
        cairo_rectangle(m_cr, 0, LineTop(line), m_width, LineTop(line + 1) - LineTop(line));
        cairo_fill(m_cr);
    }
    cairo_font_extents_t font;
    cairo_font_extents(m_cr, &font);
    const double margin = m_font_size * 0.6;
    for (size_t k = 0; k < m_lines.size(); ++k) {
        const int n = static_cast<int>(k + 1);
        // Centres the font's ascent plus descent within the line's rows.
        const double baseline = LineTop(n) + (m_line_height - (font.ascent + font.descent)) / 2 + font.ascent;
        if (n == line) cairo_set_source_rgb(m_cr, 1, 1, 1);
        else cairo_set_source_rgb(m_cr, 0.75, 0.75, 0.75);
        cairo_move_to(m_cr, margin, baseline);
        cairo_show_text(m_cr, m_lines[k].c_str());
    }
    std::string text;
    for (size_t k = 0; k < watches.size(); ++k) {
        const std::string name = k < m_watch_names.size() ? m_watch_names[k] : "pointer " + std::to_string(k + 1);
        text += (text.empty() ? "" : "   ") + name + " = " + std::to_string(watches[k]);
    }
    if (!text.empty()) {
        cairo_set_source_rgb(m_cr, 0.55, 0.85, 0.95);
        // The watches sit one empty line below the last listing line.
        cairo_move_to(m_cr, margin, LineTop(static_cast<int>(m_lines.size()) + 2) + font.ascent);
        cairo_show_text(m_cr, text.c_str());
    }
    cairo_surface_flush(m_surface);
}
