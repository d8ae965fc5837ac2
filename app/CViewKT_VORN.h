#pragma once
// One of the frame's four model views. It owns its camera, set from one of
// the view presets, and its display options, loaded from the profile
// section named after the preset; the model draws itself into the view's
// display list with those options active, and the list is painted through
// OpenGL.
// A left click with no command running selects the member or joint under
// the mouse (see the frame); the selection is drawn in the highlight colour.
// Keys: F4 the display options, F5 the render mode; every other key goes to
// the running command, as do the left and right buttons and mouse moves,
// with the world point under the mouse. The middle button pans (see
// pan_tracker); a middle click that did not pan goes to the command; a
// middle double click zooms to the whole model ("ZALL"). The wheel zooms
// about the mouse. A drag with the right button and Ctrl, or with the middle
// button and Shift or Ctrl, turns the view about the middle of the window
// (orbit); these drags never reach the command. Ctrl+1 .. Ctrl+4 set the
// standard views (plan, front, side, iso) and Home zooms to the whole
// model, whatever command runs.
#include <QImage>
#include <QOpenGLWidget>
#include <unordered_set>
#include <vector>

#include "CString.h"
#include "KTUI_view.h"
#include "KTUI_view_events.h"
#include "display_list.h"
#include "display_painter.h"
#include "drawing_display_list.h"
#include "pan_tracker.h"
#include "std_unique_ptr.h"
#include "view_camera.h"

class QPainter;

class CCmd;
class CKT_Structure_DisplayOption;
class CRecord;
class display_pick_tester;

class CViewKT_VORN : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CViewKT_VORN(QWidget* parent = nullptr);
    ~CViewKT_VORN() override;

    // Takes the style: new display options loaded from the profile section
    // of that name, and the preset camera of that name (compared without
    // regard to case); another name changes no camera.
    // The options keep their address (their values are taken anew), so
    // what holds them (the active options of a command) stays valid.
    void view_style1_set(const char* style);
    const CString& get_style() const { return mo_Style; }
    CKT_Structure_DisplayOption* get_display_option() const { return mp_DisplayOption.get(); }

    // The view as commands reach it through the UI manager (KTUI_view.h):
    // a style taken there is view_style1_set's, the view drawn anew.
    KTUI_View* model_view() { return &m_model_view; }

    // Draws the model (root and what lies below it) anew into the view.
    void rebuild(CRecord* root);
    // Draws one record over what the view shows, hidden or not, with the
    // view's options; the next rebuild forgets it.
    void draw_over(CRecord* record);
    const display_list& displayed() const { return m_list; }
    const drawing_display_list& drawings() const { return m_drawings; }

    // The pick tester of a window point: what this view shows under it.
    // Commands' picks (CRecord::pickx) during a mouse event use it.
    std::unique_ptr<display_pick_tester> pick_tester(const view_point& p) const;
    // Records whose drawing (serial of the drawing record) is shown in the
    // highlight colour: the selection.
    void set_highlighted(std::unordered_set<unsigned long long> serials);
    const std::unordered_set<unsigned long long>& highlighted() const { return m_highlighted; }

    // The story a view from above labels (display_text_shown): the one
    // chosen (the story of the selection, by its serial) while it is shown,
    // else the lowest story shown; 0 when no story is shown.
    void choose_label_story(unsigned long long story);
    unsigned long long label_story() const { return m_label_story; }

    // What became of the model's texts in the last frame painted: where
    // they lie, and how many were left out for falling on others.
    const painted_texts& painted() const { return m_painted; }

    view_camera& camera() { return m_camera; }
    const view_camera& camera() const { return m_camera; }
    // Fits the view around what it shows: the visible model and the visible
    // drawings (hidden records and drawings are not drawn, so not counted).
    void zoom_all();
    // Fits the view around what the records of those serials draw (model
    // primitives, drawings, and the drawn items marked with them); false
    // (camera unchanged) when this view shows none of it.
    bool zoom_to(const std::unordered_set<unsigned long long>& serials);
    // One of the standard views ("view.XOY" plan, "view.XOZ" front,
    // "view.YOZ" side, "view.ISO" iso) fitted around the model; the display
    // options stay. False for another name.
    bool set_standard_view(const char* preset);
    // Whether a turn of the view is under way.
    bool orbiting() const { return m_orbiting; }

signals:
    // A mouse or key event reached the running command.
    void command_event();
    // A left click while no command runs: the frame selects what lies under it.
    void clicked(const view_point& at, bool add_to_selection);
    // The view took the focus: it is the one the View menu's standard views set.
    void activated();

protected:
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Clears colour, depth and stencil of the frame to the background.
    void clear_frame();
    view_point at(const QMouseEvent* event) const;
    std::vector<MKT_Vector3d> shown_points() const;
    // Hands an event to the running command with the world point under p;
    // an action (a press) is told to the frame, a move or release is not.
    void to_command(KTUI_Mouse what, unsigned flags, const view_point& p, bool action);
    // A command's window selection from a press at from (KTUI_track_window):
    // follows the mouse until the left button is released, the window drawn
    // dashed in yellow, 2 pixels wide, once the mouse is 20 pixels from the
    // press; answers the world point of the release. False when the left
    // button is not held.
    bool track_window(const view_point& from, double* corner);
    // Draws over the picture what the running command's draw() hands over.
    void paint_command_preview(QPainter& picture);
    struct window_track {
        bool active = false;
        view_point from, to;
        class QEventLoop* loop = nullptr;
    } m_window;

    display_list m_list;
    drawing_display_list m_drawings;
    std::unordered_set<unsigned long long> m_highlighted;
    std::unique_ptr<CKT_Structure_DisplayOption> mp_DisplayOption;
    view_camera m_camera;
    pan_tracker m_pan;
    bool m_orbiting = false;
    QImage m_picture;  // the last picture painted
    // The stories shown at the last rebuild, top first, and the labelled one.
    std::vector<unsigned long long> m_shown_stories;
    painted_texts m_painted;
    unsigned long long m_chosen_story = 0, m_label_story = 0;
    // Fits the camera to what is shown, its texts as painted too.
    bool fit_shown();
    void resolve_label_story();
    view_point m_orbit_last;
    CString mo_Style;

    class model_view_of final : public KTUI_View {
    public:
        explicit model_view_of(CViewKT_VORN& view) : m_view(view) {}
        CString get_view_style() const override { return m_view.get_style(); }
        bool set_view_style(const char* style) override;
        CVORN_DisplayOption* get_display_option() const override;

    private:
        CViewKT_VORN& m_view;
    };
    model_view_of m_model_view{*this};
};
