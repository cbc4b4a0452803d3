/*
 * Draws growth plots with cairo into an SVG or PNG file: one log-log chart per GrowthChart, in one
 * or two columns, with a shared legend on the right. Line k of every chart and legend row k get
 * the same style from GrowthLineStyle(k), so a name matches its line in each chart. A chart fits
 * its axes to its positive points, draws its grid, faint n log n and n² guides (plus the
 * comparison lower bound when the metric is comparisons), then the data, then the guide labels
 * above it. WriteGrowthPlot renders into a temporary file beside the target and renames it over
 * the target only when cairo and every write succeed.
 */
#include "GrowthPlot.h"

#include "Cli.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include <strings.h>
#include <unistd.h>

#include <cairo-svg.h>
#include <cairo.h>

namespace {

// Ten colours that stay apart on white, and four dash patterns: 40 lines
// before a style repeats (the catalogue has 32 entries).
const double PALETTE[][3] = {
    {0.122, 0.467, 0.706}, {1.000, 0.498, 0.055}, {0.173, 0.627, 0.173}, {0.839, 0.153, 0.157},
    {0.580, 0.404, 0.741}, {0.549, 0.337, 0.294}, {0.890, 0.467, 0.761}, {0.498, 0.498, 0.498},
    {0.737, 0.741, 0.133}, {0.090, 0.745, 0.812},
};
// Number of colours, derived from the table.
const size_t PALETTE_SIZE = sizeof(PALETTE) / sizeof(PALETTE[0]);
// The first pattern is empty, which means a solid line.
const std::vector<std::vector<double>> DASHES = {{}, {7, 3}, {2, 2.5}, {8, 3, 2, 3}};

const double LINE_WIDTH = 1.6;
const double REFERENCE_GREY = 0.72; // the n log n and n^2 guides: faint, behind the data
// Default chart cell size, the minimum legend width and the legend's row height, shared by Draw
// and GrowthPlotDefaultSize.
const int CHART_W = 640, CHART_H = 440, LEGEND_W = 250, LEGEND_ROW = 18;

struct Box
{
    double x, y, w, h;
};

// "10" with the exponent as superscript digits: 10³, 10⁶.
std::string PowerOfTen(int e)
{
    static const char* const SUPER[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    // Exponents 0 to 3 are written out (3 gives "1000"); others use superscripts (6 gives "10⁶",
    // -2 gives "10⁻²").
    if (e >= 0 && e <= 3) return std::to_string(static_cast<long>(std::lround(std::pow(10.0, e))));
    std::string s = "10";
    if (e < 0) s += "⁻";
    // Each decimal digit of the magnitude picks its superscript glyph.
    for (char d : std::to_string(std::abs(e))) s += SUPER[d - '0'];
    return s;
}

std::string SizeLabel(double n)
{
    char buf[32];
    // A size printed as a rounded integer without grouping.
    std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
}

void SetColour(cairo_t* cr, double grey)
{
    cairo_set_source_rgb(cr, grey, grey, grey);
}

void Text(cairo_t* cr, double x, double y, const std::string& s, double align_x, double align_y)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // align_x and align_y are fractions of the ink box: 0 puts its left or top edge at the point,
    // 0.5 centres it, 1 puts the right or bottom edge there; subtracting the bearings aligns the
    // ink rather than the text origin.
    cairo_move_to(cr, x - e.width * align_x - e.x_bearing, y - e.height * align_y - e.y_bearing);
    cairo_show_text(cr, s.c_str());
}

void ApplyStyle(cairo_t* cr, const LineStyle& style)
{
    cairo_set_source_rgb(cr, style.red, style.green, style.blue);
    cairo_set_line_width(cr, LINE_WIDTH);
    // An empty dash list passes a count of 0, which turns dashing off, giving a solid line.
    cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), 0);
}

// The log-log mapping of one chart's plot area.
struct Axes
{
    Box area;
    double lx0, lx1, ly0, ly1; // log10 of the ranges

    // log10(n) is mapped linearly from [lx0, lx1] onto the width, e.g. lx0 = 1, lx1 = 3, n = 100
    // lands in the middle; Y is flipped because cairo's y grows downward, putting ly0 at the
    // bottom.
    double X(double n) const { return area.x + (std::log10(n) - lx0) / (lx1 - lx0) * area.w; }
    double Y(double v) const { return area.y + area.h - (std::log10(v) - ly0) / (ly1 - ly0) * area.h; }
};

// A guide's label, placed at the guide's right end within the plot area.
struct GuideLabel
{
    const char* text;
    double x, y; // the guide's last point inside the plot area; x < 0: none
    bool below;  // under the line rather than above it
};

// A faint dashed guide; returns where its label goes.
GuideLabel DrawReference(cairo_t* cr, const Axes& ax, const char* label, double (*f)(double), bool label_below = false)
{
    // 65 samples spaced evenly in log n across the padded x range.
    const int steps = 64;
    cairo_save(cr);
    cairo_rectangle(cr, ax.area.x, ax.area.y, ax.area.w, ax.area.h);
    // The clip keeps the guide inside the plot area where it runs off the y range; restore drops
    // the clip and the dash.
    cairo_clip(cr);
    SetColour(cr, REFERENCE_GREY);
    cairo_set_line_width(cr, 1.0);
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    GuideLabel place{label, -1, 0, label_below};
    bool drawing = false;
    for (int k = 0; k <= steps; ++k) {
        const double n = std::pow(10.0, ax.lx0 + (ax.lx1 - ax.lx0) * k / steps);
        const double v = f(n);
        // The negated test also rejects NaN; a zero value, as NLogN gives at n = 1, breaks the
        // path so it restarts at the next positive sample.
        if (!(v > 0)) { // no place on a log axis
            drawing = false;
            continue;
        }
        const double x = ax.X(n), y = ax.Y(v);
        if (!drawing) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        drawing = true;
        // The label spot ends at the rightmost sample whose y lies in the plot area; if none does,
        // x stays -1.
        if (y >= ax.area.y && y <= ax.area.y + ax.area.h) {
            place.x = x;
            place.y = y;
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    return place;
}

// Drawn after the data, on a white patch, so that no line hides it.
void DrawGuideLabel(cairo_t* cr, const Axes& ax, const GuideLabel& l)
{
    // No sample of the guide fell inside the plot area.
    if (l.x < 0) return;
    cairo_set_font_size(cr, 11);
    cairo_text_extents_t e;
    cairo_text_extents(cr, l.text, &e);
    const double right = l.x - 4;
    // Below: the label sits under the line but its bottom stays at least 3 px above the area's
    // bottom; above: it sits 3 px over the line but is pushed down so it never leaves the top.
    const double bottom = l.below ? std::min(l.y + e.height + 5, ax.area.y + ax.area.h - 3)
                                  : std::max(l.y, ax.area.y + e.height + 4) - 3;
    // An 85% opaque white patch keeps the label readable over data lines.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_rectangle(cr, right - e.width - 2, bottom - e.height - 2, e.width + 4, e.height + 4);
    cairo_fill(cr);
    SetColour(cr, REFERENCE_GREY - 0.2);
    // Aligned at (1, 1), so the label's bottom-right corner sits at (right, bottom).
    Text(cr, right, bottom, l.text, 1.0, 1.0);
}

double NLogN(double n)
{
    return n * std::log2(n);
}

double NSquared(double n)
{
    return n * n;
}

} // namespace

double SortingLowerBound(double n)
{
    // log2 of the factorial as a sum, then its ceiling; n! is an exact power
    // of two only for n <= 2, where the sum is exact too, so the small margin
    // never lifts an integer to the next one
    double log2_factorial = 0;
    // Sums log2 k for k = 2..floor(n): n = 4 gives log2 24, about 4.585, whose ceiling is 5.
    for (double k = 2; k <= std::floor(n); ++k) log2_factorial += std::log2(k);
    return std::ceil(log2_factorial - 1e-9);
}

namespace {

void DrawChart(cairo_t* cr, const GrowthPlot& plot, const GrowthChart& chart, const Box& cell)
{
    // ranges over the chart's drawable points
    double x_min = HUGE_VAL, x_max = 0, y_min = HUGE_VAL, y_max = 0;
    std::set<double> sizes;
    for (const auto& line : chart.lines)
        for (const GrowthPoint& p : line) {
            // Zero, negative or NaN sizes and values have no place on a log axis.
            if (!(p.value > 0) || !(p.size > 0)) continue;
            x_min = std::min(x_min, p.size);
            x_max = std::max(x_max, p.size);
            y_min = std::min(y_min, p.value);
            y_max = std::max(y_max, p.value);
            sizes.insert(p.size);
        }
    const bool empty = sizes.empty();
    // An empty chart gets 1..10 on both axes, so its frame and grid still draw.
    if (empty) x_min = 1, x_max = 10, y_min = 1, y_max = 10;

    Axes ax;
    // Margins leave 64 px left for y labels, 34 top for the title, 18 right and 46 bottom for tick
    // labels and the axis title.
    ax.area = Box{cell.x + 64, cell.y + 34, cell.w - 64 - 18, cell.h - 34 - 46};
    // x is padded by 4% of its log span, at least 0.1 decade, so end points do not sit on the
    // frame; a single size has span 0 and gets 0.1.
    const double lx_pad = std::max(0.04 * (std::log10(x_max) - std::log10(x_min)), 0.1);
    ax.lx0 = std::log10(x_min) - lx_pad;
    ax.lx1 = std::log10(x_max) + lx_pad;
    // y snaps outward to whole decades, at least one: values 300..300 give 10²..10³.
    ax.ly0 = std::floor(std::log10(y_min));
    ax.ly1 = std::max(std::ceil(std::log10(y_max)), ax.ly0 + 1);

    // title
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    SetColour(cr, 0.1);
    Text(cr, ax.area.x + ax.area.w / 2, cell.y + 14, chart.title + ": " + plot.metric, 0.5, 0.5);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);

    // grid: decades and their 2..9 on y; the measured sizes (or decades) on x
    cairo_set_line_width(cr, 1.0);
    for (int e = static_cast<int>(ax.ly0); e <= static_cast<int>(ax.ly1); ++e) {
        for (int m = 1; m <= 9; ++m) {
            const double v = m * std::pow(10.0, e);
            // Stops once m·10^e passes the top, so the top decade's line is drawn but not its 2..9
            // lines.
            if (std::log10(v) > ax.ly1 + 1e-9) break;
            // Rounding plus 0.5 puts a 1 px line on a pixel centre, so it stays sharp.
            const double y = std::round(ax.Y(v)) + 0.5;
            SetColour(cr, m == 1 ? 0.82 : 0.93);
            cairo_move_to(cr, ax.area.x, y);
            cairo_line_to(cr, ax.area.x + ax.area.w, y);
            cairo_stroke(cr);
            if (m == 1) {
                SetColour(cr, 0.25);
                Text(cr, ax.area.x - 6, y, PowerOfTen(e), 1.0, 0.5);
            }
        }
    }
    std::vector<double> x_ticks(sizes.begin(), sizes.end());
    // More than 12 measured sizes would crowd the labels, so ticks fall back to the whole decades
    // inside the padded range.
    if (x_ticks.size() > 12 || empty) {
        x_ticks.clear();
        for (int e = static_cast<int>(std::ceil(ax.lx0)); e <= static_cast<int>(std::floor(ax.lx1)); ++e)
            x_ticks.push_back(std::pow(10.0, e));
    }
    for (double n : x_ticks) {
        const double x = std::round(ax.X(n)) + 0.5;
        SetColour(cr, 0.88);
        cairo_move_to(cr, x, ax.area.y);
        cairo_line_to(cr, x, ax.area.y + ax.area.h);
        cairo_stroke(cr);
        SetColour(cr, 0.25);
        Text(cr, x, ax.area.y + ax.area.h + 6, SizeLabel(n), 0.5, 0.0);
    }
    SetColour(cr, 0.4);
    cairo_rectangle(cr, ax.area.x + 0.5, ax.area.y + 0.5, ax.area.w - 1, ax.area.h - 1);
    cairo_stroke(cr);
    SetColour(cr, 0.25);
    Text(cr, ax.area.x + ax.area.w / 2, ax.area.y + ax.area.h + 26, "size n (log scale)", 0.5, 0.0);

    if (empty) {
        Text(cr, ax.area.x + ax.area.w / 2, ax.area.y + ax.area.h / 2, "nothing counted", 0.5, 0.5);
        return;
    }

    std::vector<GuideLabel> labels;
    // no comparison sort can guarantee fewer comparisons; for accesses it says nothing
    if (plot.metric == "comparisons")
        labels.push_back(DrawReference(cr, ax, "\u2308log\u2082 n!\u2309", SortingLowerBound, true));
    // Labels are collected here and drawn only after the data.
    labels.push_back(DrawReference(cr, ax, "n log\u2082 n", NLogN));
    labels.push_back(DrawReference(cr, ax, "n\u00B2", NSquared));

    // the data: one path per line, or a dot where a line has one point
    cairo_save(cr);
    // The data is clipped to the chart's own cell, so it cannot spill into neighbouring charts or
    // the legend.
    cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (size_t k = 0; k < chart.lines.size(); ++k) {
        std::vector<GrowthPoint> points;
        for (const GrowthPoint& p : chart.lines[k])
            if (p.value > 0 && p.size > 0) points.push_back(p);
        if (points.empty()) continue;
        // Styled by line position k, matching legend row k.
        const LineStyle style = GrowthLineStyle(k);
        ApplyStyle(cr, style);
        if (points.size() == 1) {
            // A single point is drawn as a filled dot of radius 2.5.
            cairo_arc(cr, ax.X(points[0].size), ax.Y(points[0].value), 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
            continue;
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const double x = ax.X(points[i].size), y = ax.Y(points[i].value);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    for (const GuideLabel& l : labels) DrawGuideLabel(cr, ax, l);
}

double LegendTextWidth(cairo_t* cr, const GrowthPlot& plot)
{
    double widest = 0;
    for (const std::string& name : plot.legend) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, name.c_str(), &e);
        widest = std::max(widest, e.x_advance);
    }
    return widest;
}

void DrawLegend(cairo_t* cr, const GrowthPlot& plot, const Box& box)
{
    // Rows are 18 px unless the names do not fit in the height less 40: 40 names in 600 px give 14
    // px rows.
    const double row = std::min<double>(LEGEND_ROW, (box.h - 40) / std::max<size_t>(plot.legend.size(), 1));
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The font is 68% of the row height, never below 7.
    double font = std::max(7.0, row * 0.68);
    cairo_set_font_size(cr, font);
    // the longest name must fit beside its sample line
    const double widest = LegendTextWidth(cr, plot), room = box.w - 60;
    // The font shrinks in proportion so the widest name fits the box width less 60 px for the
    // sample line, never below 5.
    if (widest > room) font = std::max(5.0, font * room / widest);
    cairo_set_font_size(cr, font);
    const double y0 = box.y + 34;
    for (size_t k = 0; k < plot.legend.size(); ++k) {
        const double y = y0 + row * (static_cast<double>(k) + 0.5);
        ApplyStyle(cr, GrowthLineStyle(k));
        cairo_move_to(cr, box.x + 8, y);
        cairo_line_to(cr, box.x + 44, y);
        cairo_stroke(cr);
        bool drawn = false; // a line with no point anywhere is greyed out
        for (const GrowthChart& chart : plot.charts)
            for (const GrowthPoint& p : chart.lines[k]) drawn = drawn || (p.value > 0 && p.size > 0);
        SetColour(cr, drawn ? 0.1 : 0.5);
        Text(cr, box.x + 52, y, plot.legend[k], 0.0, 0.5);
    }
    // Dashing is turned off so later strokes are not dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Draw(cairo_t* cr, const GrowthPlot& plot, int width, int height)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // the legend takes what its names need at the normal font, within limits
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, LEGEND_ROW * 0.68);
    // The legend takes its widest name plus 64 px, at least LEGEND_W and at most 40% of the image
    // width.
    const double legend_w = std::min(std::max<double>(LEGEND_W, LegendTextWidth(cr, plot) + 64), width * 0.4);
    const double charts_w = width - legend_w;
    const size_t count = std::max<size_t>(plot.charts.size(), 1);
    // More than one chart uses two columns, and rows round up: three charts fill a 2×2 grid with
    // one cell empty.
    const size_t cols = count > 1 ? 2 : 1, rows = (count + cols - 1) / cols;
    const double cw = charts_w / static_cast<double>(cols), ch = height / static_cast<double>(rows);
    for (size_t i = 0; i < plot.charts.size(); ++i) {
        // Save and restore keep each chart's font, dash and colour from leaking into the next
        // chart or the legend.
        cairo_save(cr);
        DrawChart(cr, plot, plot.charts[i],
                  Box{cw * static_cast<double>(i % cols), ch * static_cast<double>(i / cols), cw, ch});
        cairo_restore(cr);
    }
    DrawLegend(cr, plot, Box{charts_w, 0, legend_w, static_cast<double>(height)});
}

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

} // namespace

LineStyle GrowthLineStyle(size_t k)
{
    const double* c = PALETTE[k % PALETTE_SIZE];
    // Colours cycle first, then dashes: k = 23 takes colour 3 with dash pattern 2.
    return LineStyle{c[0], c[1], c[2], DASHES[(k / PALETTE_SIZE) % DASHES.size()]};
}

void GrowthPlotDefaultSize(size_t charts, size_t lines, int& width, int& height)
{
    // Same grid as Draw: 3 charts and 20 lines give width 2·640+250 = 1530 and height max(2·440,
    // 20·18+60) = 880.
    const size_t cols = charts > 1 ? 2 : 1, rows = (std::max<size_t>(charts, 1) + cols - 1) / cols;
    width = static_cast<int>(cols) * CHART_W + LEGEND_W;
    height = std::max(static_cast<int>(rows) * CHART_H, static_cast<int>(lines) * LEGEND_ROW + 60);
}

bool IsGrowthPlotName(const std::string& path)
{
    return HasExtension(path, ".svg") || HasExtension(path, ".png");
}

namespace {

// The plot's bytes, as cairo hands them over, into the file; the first
// write error is kept for the message.
struct PlotFile
{
    int fd;
    int error = 0;

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length)
    {
        // The closure is the PlotFile handed to cairo together with this callback.
        PlotFile& f = *static_cast<PlotFile*>(closure);
        // write may take fewer bytes than asked, so the loop continues until all are written.
        while (length > 0) {
            const ssize_t w = write(f.fd, data, length);
            // A signal interrupted the write before any byte went out, so it is simply retried.
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // Only the first error is kept; a write of zero bytes is recorded as ENOSPC.
                if (!f.error) f.error = w < 0 ? errno : ENOSPC;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            data += w;
            length -= static_cast<unsigned int>(w);
        }
        return CAIRO_STATUS_SUCCESS;
    }
};

} // namespace

bool WriteGrowthPlot(const GrowthPlot& plot, const std::string& path, int width, int height, std::string& error)
{
    if (!IsGrowthPlotName(path)) {
        error = "the plot file '" + path + "' must end in .svg or .png";
        return false;
    }
    const bool svg = HasExtension(path, ".svg");
    const std::string failed = "cannot write the plot '" + path + "': ";
    // beside the target, so that the rename stays on one file system
    std::string temp;
    // The descriptor goes into `file`, and `temp` receives the name that is later renamed or
    // removed.
    PlotFile file{CreateFileBeside(path, temp)};
    if (file.fd < 0) {
        error = failed + std::strerror(errno);
        return false;
    }

    cairo_status_t status;
    {
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
            svg ? cairo_svg_surface_create_for_stream(PlotFile::Write, &file, width, height)
                : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        status = cairo_surface_status(surface.get());
        if (status == CAIRO_STATUS_SUCCESS) {
            // Pixel units make the SVG's width and height match the requested pixel size.
            if (svg) cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
            {
                // The inner scope destroys the context before the surface is finished.
                std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
                Draw(cr.get(), plot, width, height);
                // cairo keeps a context's first error, so one check after drawing catches a
                // failure anywhere in Draw.
                status = cairo_status(cr.get());
            }
            if (status == CAIRO_STATUS_SUCCESS && !svg)
                status = cairo_surface_write_to_png_stream(surface.get(), PlotFile::Write, &file);
            cairo_surface_finish(surface.get()); // the SVG is written out here
            // Finishing can itself fail while writing, so the surface status is read after it.
            if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
        }
    }
    // A failing close counts as a write error unless an earlier error is already kept.
    if (close(file.fd) != 0 && !file.error) file.error = errno;
    if (status != CAIRO_STATUS_SUCCESS || file.error) {
        unlink(temp.c_str());
        // A kept system error is preferred in the message over cairo's own status text.
        error = failed + (file.error ? std::strerror(file.error) : cairo_status_to_string(status));
        return false;
    }
    // The finished file replaces the target in one step, so the target is never left half written.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is taken before unlink, which may change errno.
        const std::string why = std::strerror(errno);
        unlink(temp.c_str());
        error = failed + why;
        return false;
    }
    return true;
}
