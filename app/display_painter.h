#pragma once
// Paints a display list as one view's camera sees it: lines, point markers
// and texts laid in their planes, on the view's background. Used by the
// OpenGL view (QPainter on the GL surface) and, in tests, on an image.
#include <QColor>
#include <unordered_set>

class QPainter;
class display_list;
class view_camera;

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

// highlighted: serials of records drawn in the highlight colour (null: none);
// fill_background false: the caller has cleared the surface already;
// label_story: the story whose texts a view from above shows
// (display_text_shown).
void paint_display_list(QPainter& painter, const display_list& list, const view_camera& camera,
                        const std::unordered_set<unsigned long long>* highlighted = nullptr,
                        bool fill_background = true, unsigned long long label_story = 0);
