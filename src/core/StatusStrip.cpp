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
    m_fitted = false;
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

std::string ShortCount(uint64_t n)
{
    if (n < 10000) return GroupDigits(n);
    // two significant digits below ten of a unit, else whole units; a value
    // that rounds up to a thousand moves on to the next unit
    static const char* const units[] = {"k", "M", "G", "T", "P"};
    uint64_t unit = 1000;
    for (const char* u : units) {
        // (rounded without adding to n, which may be near its largest value)
        const uint64_t tenths = n / (unit / 10) + (n % (unit / 10) >= unit / 20);
        if (tenths < 100)
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + u;
        const uint64_t whole = n / unit + (n % unit >= unit / 2);
        if (whole < 1000 || u == units[4]) return std::to_string(whole) + u;
        unit *= 1000;
    }
    return GroupDigits(n); // (not reached)
}

double StatusStrip::TextWidth(const std::string& text) const
{
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, text.c_str(), &extents);
    return extents.x_advance;
}

namespace {

// The longest start of `text` (whole UTF-8 characters, no trailing space)
// followed by "…" whose width is at most `room`, or "" if not even
// `min_chars` characters fit.
std::string Elide(const StatusStrip& strip, const std::string& text, double room, size_t min_chars)
{
    if (text.empty() || strip.TextWidth(text) <= room) return text;
    std::vector<size_t> ends; // the end of each character
    for (size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
    for (size_t k = ends.size() - 1; k >= std::max<size_t>(min_chars, 1); --k) {
        std::string start = text.substr(0, ends[k - 1]);
        while (!start.empty() && start.back() == ' ') start.pop_back();
        const std::string elided = start + "\u2026";
        if (!start.empty() && strip.TextWidth(elided) <= room) return elided;
    }
    return "";
}

} // namespace

void StatusStrip::Fit(const StatusText& text, std::string& left, std::string& right) const
{
    const double margin = 10; // as in Draw
    const double room = m_width - 2 * margin;
    const double gap = m_height * 0.5; // about a character
    const std::string whole = text.name + text.suffix;
    const double whole_width = TextWidth(whole);
    const auto right_width = [&](const std::string& r) { return r.empty() ? 0.0 : gap + TextWidth(r); };
    // the whole left text beside the fullest form that leaves room, but for
    // an empty one: the name is elided before the last counter goes
    const size_t forms = text.right.size() - (!text.right.empty() && text.right.back().empty() ? 1 : 0);
    for (size_t k = 0; k < forms; ++k)
        if (whole_width + right_width(text.right[k]) <= room) {
            left = whole;
            right = text.right[k];
            return;
        }
    // the name elided, this many characters of it at least, beside the
    // barest form
    const size_t MIN_NAME = 8;
    const double suffix_width = TextWidth(text.suffix);
    if (forms > 0) {
        const std::string& r = text.right[forms - 1];
        const std::string name = Elide(*this, text.name, room - suffix_width - right_width(r), MIN_NAME);
        if (!name.empty()) {
            left = name + text.suffix;
            right = r;
            return;
        }
    }
    // nothing at the right; the name as short as it must be, then no suffix
    right.clear();
    const std::string name = Elide(*this, text.name, room - suffix_width, 1);
    if (!name.empty() || text.name.empty()) {
        left = name + text.suffix;
        return;
    }
    left = Elide(*this, text.name, room, 1);
}

void StatusStrip::Draw(const StatusText& text)
{
    if (m_valid && m_fitted && text == m_text) return;
    std::string left, right;
    Fit(text, left, right);
    Draw(left, right);
    m_text = text;
    m_fitted = true;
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
