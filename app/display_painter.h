#pragma once
// Paints a display list as one view's camera sees it: lines, point markers
// and texts laid in their planes, on the view's background. Used by the
// OpenGL view (QPainter on the GL surface) and, in tests, on an image.
#include <QColor>
#include <QLineF>
#include <QRectF>
#include <functional>
#include <vector>
#include <unordered_set>

class QPainter;
class display_list;
class view_camera;
class MKT_Vector3d;

inline const QColor kViewBackground(0, 0, 0);
// The selection: orange, drawn wider.
inline const QColor kHighlightColour(255, 128, 0);
// Texts are never painted smaller than this (pixels across the line).
inline constexpr double kLeastTextPixels = 12;

struct display_primitive;

// Whether a text is painted where the view labels one story: a plan or a
// view from above or below sees every story one over the other, so there
// only the texts of label_story (and those of no story) are painted; an
// elevation, where the stories stand apart, labels them all. label_story 0
// labels every story.
bool display_text_shown(const display_primitive& text, const view_camera& camera, unsigned long long label_story);

// The boxes on the window of the texts painted (those on the window) and
// the count of those left out because they would fall on another text or,
// a label, on a line with no room beside it.
struct painted_texts {
    struct box {
        QRectF on_window;               // where it was painted
        unsigned long long serial = 0;  // the record that drew the text
        QPointF moved;                  // from where it was drawn to where it was painted
    };
    std::vector<box> boxes;
    size_t left_out = 0;
};

// The corners of every text's box as painted (grown to the legible size),
// taken back into the model, for zoom-all to fit the texts as well.
std::vector<MKT_Vector3d> painted_text_extent(const display_list& list, const view_camera& camera);

// highlighted: serials of records drawn in the highlight colour (null: none);
// fill_background false: the caller has cleared the surface already;
// label_story: the story whose texts a view from above shows
// (display_text_shown); painted: what became of the texts (null: not asked);
// painted_after: gives the lines on the window painted over the list
// afterwards (the drawings'), which the labels keep off as they keep off the
// list's own; asked only when there are labels to place.
void paint_display_list(QPainter& painter, const display_list& list, const view_camera& camera,
                        const std::unordered_set<unsigned long long>* highlighted = nullptr,
                        bool fill_background = true, unsigned long long label_story = 0,
                        painted_texts* painted = nullptr,
                        const std::function<std::vector<QLineF>()>& painted_after = {});
