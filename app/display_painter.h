#pragma once
// Paints a display list as one view's camera sees it: lines, point markers
// and texts laid in their planes, on the view's background. Used by the
// OpenGL view (QPainter on the GL surface) and, in tests, on an image.
#include <QColor>

class QPainter;
class display_list;
class view_camera;

inline const QColor kViewBackground(0, 0, 0);

void paint_display_list(QPainter& painter, const display_list& list, const view_camera& camera);
