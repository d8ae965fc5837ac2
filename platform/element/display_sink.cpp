/*
 * Keeps the display sink of each thread and lays out texts of several lines. set_display_sink
 * answers the sink it replaces, so installs can be nested if each caller puts the old one back.
 * The two text functions split the text and size it through the same frame_of, so the whole box
 * and the boxes of its lines agree.
 */
#include "display_sink.h"

#include <algorithm>
#include <string_view>

#include "text_codec.h"

namespace {
// Per thread, like the selection rules: a worker that walks the model never
// draws into the view of the GUI thread.
thread_local display_sink* t_sink = nullptr;
}  // namespace

display_sink* get_display_sink() { return t_sink; }

display_sink* set_display_sink(display_sink* sink) {
    display_sink* previous = t_sink;
    t_sink = sink;
    return previous;
}

namespace {

// The text's lines without their line ends.
std::vector<std::string_view> split_lines(std::string_view text) {
    // There is at least one line, even for an empty text, and "a\n" gives "a" and an empty one.
    // frame_of relies on this, as its lines.size() - 1 would wrap round on an empty list. The
    // views point into the given text.
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (true) {
        const size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return lines;
}

struct text_frame {
    double x0, y0, x1, y1;
    long column;
};

text_frame frame_of(const std::vector<std::string_view>& lines, double width, double height, long placement,
                    std::vector<double>* widths) {
    double w = 0;
    for (std::string_view line : lines) {
        const double lw = vorn::display_width(line) * width;
        if (widths) widths->push_back(lw);
        w = std::max(w, lw);
    }
    // One full height plus a pitch for each further line: three lines of height 10 take 10 * (1 +
    // 1.5 * 2) = 40.
    const double h = height * (1.0 + kDisplayLinePitch * static_cast<double>(lines.size() - 1));
    const long code = placement >= 1 && placement <= 9 ? placement : 1;
    // Code 6 gives column 1 and row 2, so x0 = -w / 2 and y0 = -h: the box is centred and hangs
    // below the origin.
    const long column = (code - 1) / 3, row = (code - 1) % 3;
    text_frame f;
    f.x0 = -w * static_cast<double>(column) / 2;
    f.y0 = -h * static_cast<double>(row) / 2;
    f.x1 = f.x0 + w;
    f.y1 = f.y0 + h;
    f.column = column;
    return f;
}

}  // namespace

void display_text_box(const CString& text, double width, double height, long placement, double& x0, double& y0,
                      double& x1, double& y1) {
    const text_frame f = frame_of(split_lines(text.view()), width, height, placement, nullptr);
    x0 = f.x0;
    y0 = f.y0;
    x1 = f.x1;
    y1 = f.y1;
}

std::vector<display_text_line> display_text_lines(const CString& text, double width, double height,
                                                  long placement) {
    const std::vector<std::string_view> lines = split_lines(text.view());
    std::vector<double> widths;
    const text_frame f = frame_of(lines, width, height, placement, &widths);
    std::vector<display_text_line> out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        display_text_line& l = out[i];
        l.text = CString(lines[i]);
        // The room this line leaves in the box goes before it by none, half or all. A centred line
        // of 50 in a box of 80 starts 15 from the left edge.
        const double free = (f.x1 - f.x0) - widths[i];
        l.x0 = f.x0 + free * static_cast<double>(f.column) / 2;
        l.x1 = l.x0 + widths[i];
        l.y1 = f.y1 - height * kDisplayLinePitch * static_cast<double>(i);
        l.y0 = l.y1 - height;
    }
    return out;
}
