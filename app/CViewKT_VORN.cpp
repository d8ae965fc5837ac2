#include "CViewKT_VORN.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "CKT_Model.h"
#include "CKT_DrawBeams.h"
#include "CKT_Floor.h"
#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Structure_DisplayOption.h"
#include "KTUI_preview.h"
#include "KTUI_view_events.h"
#include "display_painter.h"
#include "display_pick.h"
#include "view_input.h"
#include "wall_panels.h"

namespace {

// Pressed with this button and these keys, a drag turns the view.
bool starts_orbit(Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    if (button == Qt::RightButton) return (keys & Qt::ControlModifier) != 0;
    if (button == Qt::MiddleButton) return (keys & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    return false;
}

// Ctrl+1 .. Ctrl+4: the standard views.
const char* standard_view_key(int key, Qt::KeyboardModifiers keys) {
    if (!(keys & Qt::ControlModifier)) return nullptr;
    switch (key) {
        case Qt::Key_1: return "view.XOY";
        case Qt::Key_2: return "view.XOZ";
        case Qt::Key_3: return "view.YOZ";
        case Qt::Key_4: return "view.ISO";
        default: return nullptr;
    }
}

}  // namespace

namespace {

// Where the mouse was last in a view that handed it to a command, and the
// view's direction there: what a beam drawing's pick without a point
// (CKT_DrawBeams::hitest_nearest_DrawSpan) takes.
struct last_cursor {
    bool set = false;
    MKT_Vector3d point, eye;
};
last_cursor g_cursor;

bool cursor_pick(MKT_Vector3d& point, MKT_Vector3d& eye) {
    if (!g_cursor.set) return false;
    point = g_cursor.point;
    eye = g_cursor.eye;
    return true;
}

}  // namespace

CViewKT_VORN::CViewKT_VORN(QWidget* parent) : QOpenGLWidget(parent) {
    CKT_DrawBeams::set_pick_source(&cursor_pick);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // However small the window, a view keeps room to show the model.
    setMinimumSize(80, 60);
    m_camera.set_window(width(), height());
}

CViewKT_VORN::~CViewKT_VORN() = default;

void CViewKT_VORN::view_style1_set(const char* style) {
    mo_Style = style ? style : "";
    // The style names the profile section the view's options live in:
    // loaded into a fresh set, then taken into the view's own.
    CKT_Structure_DisplayOption fresh;
    fresh.profile_io(mo_Style, 0);
    fresh.mb_Plan = 0;
    if (m_camera.apply_preset(mo_Style) && m_camera.is_top_view()) fresh.mb_Plan = 1;
    if (!mp_DisplayOption) mp_DisplayOption = std::make_unique<CKT_Structure_DisplayOption>();
    mp_DisplayOption->copy(&fresh);
    update();
}

bool CViewKT_VORN::model_view_of::set_view_style(const char* style) {
    const CString name = KTUI_view_style_of(style);
    if (name.IsEmpty()) return false;
    m_view.view_style1_set(name);
    m_view.set_standard_view(name);
    return true;
}

CVORN_DisplayOption* CViewKT_VORN::model_view_of::get_display_option() const {
    return m_view.get_display_option();
}

namespace {

// While it lives, the records read the options of one view (what it shows,
// a pick in it sees).
struct active_options {
    CVORN_DisplayOption* previous;
    explicit active_options(CVORN_DisplayOption* options) : previous(CVORN_DisplayOption::mp_Active) {
        CVORN_DisplayOption::mp_Active = options;
    }
    ~active_options() { CVORN_DisplayOption::mp_Active = previous; }
    active_options(const active_options&) = delete;
    active_options& operator=(const active_options&) = delete;
};

}  // namespace

void CViewKT_VORN::rebuild(CRecord* root) {
    // The records read the options of the view being drawn.
    active_options restore(mp_DisplayOption.get());
    // A record that fails to draw is reported; what was drawn stays.
    CKTUI_Manager::get()->run_guarded("display", [&] {
        drawing_display_list::apart_scope drawings_apart;
        m_list.build(root);
        draw_walls(root, m_list);
        m_drawings.build(root);
        return 1L;
    });
    m_shown_stories.clear();
    if (auto* building = dynamic_cast<CKT_Model*>(root); building && building->get_Floors().is_visible())
        for (CKT_Floor* story : building->get_Floors().get_list())
            if (story && story->is_visible() && !story->is_dummy_base()) m_shown_stories.push_back(story->get_serial());
    resolve_label_story();
    update();
}

void CViewKT_VORN::draw_over(CRecord* record) {
    active_options restore(mp_DisplayOption.get());
    CKTUI_Manager::get()->run_guarded("display", [&] {
        m_list.add_record(record);
        return 1L;
    });
    update();
}

std::vector<MKT_Vector3d> CViewKT_VORN::shown_points() const {
    // Both lists hold only what is shown: the model's visible records and
    // the visible drawings.
    std::vector<MKT_Vector3d> points = m_list.extent_points();
    const std::vector<MKT_Vector3d> drawn = m_drawings.extent_points();
    points.insert(points.end(), drawn.begin(), drawn.end());
    return points;
}

void CViewKT_VORN::choose_label_story(unsigned long long story) {
    m_chosen_story = story;
    resolve_label_story();
    update();
}

void CViewKT_VORN::resolve_label_story() {
    const bool shown =
        std::find(m_shown_stories.begin(), m_shown_stories.end(), m_chosen_story) != m_shown_stories.end();
    m_label_story = shown ? m_chosen_story : (m_shown_stories.empty() ? 0 : m_shown_stories.back());
}

void CViewKT_VORN::zoom_all() {
    m_camera.set_window(width(), height());
    fit_shown();
    update();
}

bool CViewKT_VORN::fit_shown() {
    const std::vector<MKT_Vector3d> points = shown_points();
    if (!m_camera.zoom_all(points)) return false;
    // The texts too, as painted: one grown to the legible size reaches
    // farther the farther out the view is, so the fit is taken again with
    // them until it holds them (a few rounds suffice but for texts larger
    // than the view, which are then left as the last round has them).
    for (int round = 0; round < 6; ++round) {
        std::vector<MKT_Vector3d> all = painted_text_extent(m_list, m_camera);
        if (all.empty()) break;
        bool inside = true;
        for (const MKT_Vector3d& p : all) {
            const view_point w = m_camera.to_window(p);
            if (w.x < 0 || w.y < 0 || w.x > width() || w.y > height()) inside = false;
        }
        if (inside) break;
        all.insert(all.end(), points.begin(), points.end());
        m_camera.zoom_all(all);
    }
    return true;
}

bool CViewKT_VORN::zoom_to(const std::unordered_set<unsigned long long>& serials) {
    std::vector<MKT_Vector3d> points;
    for (const display_primitive& p : m_list.items())
        if (serials.count(p.serial)) points.insert(points.end(), p.vertices.begin(), p.vertices.end());
    for (const drawing_item& i : m_drawings.items())
        if (serials.count(i.drawing) || (i.mark && serials.count(i.mark)))
            points.insert(points.end(), i.vertices.begin(), i.vertices.end());
    m_camera.set_window(width(), height());
    if (!m_camera.zoom_all(points)) return false;
    update();
    return true;
}

bool CViewKT_VORN::set_standard_view(const char* preset) {
    if (!m_camera.apply_preset(preset)) return false;
    m_camera.set_window(width(), height());
    fit_shown();
    update();
    return true;
}

std::unique_ptr<display_pick_tester> CViewKT_VORN::pick_tester(const view_point& p) const {
    // Within five pixels of a line or point counts as on it.
    constexpr double kTolerance = 5;
    view_camera camera = m_camera;
    camera.set_window(width(), height());
    MKT_Vector3d ax, ay, az;
    camera.view_axes(ax, ay, az);
    const MKT_Vector3d target = camera.target();
    return std::make_unique<display_pick_tester>(
        [camera, az, target](const MKT_Vector3d& world, double& x, double& y, double& depth) {
            if (camera.scale() <= 0) return false;
            const view_point w = camera.to_window(world);
            x = w.x;
            y = w.y;
            depth = (world - target).dot(az);
            return true;
        },
        p.x, p.y, kTolerance);
}

void CViewKT_VORN::set_highlighted(std::unordered_set<unsigned long long> serials) {
    m_highlighted = std::move(serials);
    update();
}

void CViewKT_VORN::resizeGL(int w, int h) { m_camera.set_window(w, h); }

void CViewKT_VORN::clear_frame() {
    // Every frame starts from the background, depth and stencil included.
    QOpenGLFunctions* gl = context() ? context()->functions() : nullptr;
    if (!gl) return;
    gl->glClearColor(static_cast<float>(kViewBackground.redF()), static_cast<float>(kViewBackground.greenF()),
                     static_cast<float>(kViewBackground.blueF()), 1.0f);
    gl->glClearDepthf(1.0f);
    gl->glClearStencil(0);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CViewKT_VORN::paint_command_preview(QPainter& picture) {
    // What the running command draws while the mouse moves (a drag's
    // outlines, a cut marker), over the model.
    CCmd* cmd = CKTUI_Manager::get()->active_command();
    if (!cmd) return;
    std::vector<KTUI_preview_line> lines;
    {
        KTUI_preview_scope collect(lines);
        active_options shown(mp_DisplayOption.get());
        cmd->draw();
    }
    picture.setBrush(Qt::NoBrush);
    for (const KTUI_preview_line& line : lines) {
        QPen pen(QColor::fromRgbF(line.color[0], line.color[1], line.color[2]), line.width);
        if (line.dashed) pen.setDashPattern({3, 3});
        picture.setPen(pen);
        QPolygonF polygon;
        for (const MKT_Vector3d& p : line.points) {
            const view_point w = m_camera.to_window(p);
            polygon << QPointF(w.x, w.y);
        }
        picture.drawPolyline(polygon);
    }
}

void CViewKT_VORN::paintGL() {
    m_camera.set_window(width(), height());
    // The picture is painted by the raster engine into an image, which goes
    // to OpenGL whole. OpenGL's own painter strokes every line anew through
    // its tessellator: on a software renderer a big building took a third
    // of a second a frame that way, too slow to turn it.
    const qreal ratio = devicePixelRatioF();
    const QSize size(qRound(width() * ratio), qRound(height() * ratio));
    if (m_picture.size() != size) m_picture = QImage(size, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(ratio);
    {
        QPainter picture(&m_picture);
        paint_display_list(picture, m_list, m_camera, &m_highlighted, true, m_label_story, &m_painted,
                           [this] { return m_drawings.lines_on_window(m_camera); });
        m_drawings.paint(picture, m_camera, &m_highlighted);
        paint_command_preview(picture);
        // A window being dragged out, once it is far enough from the press.
        if (m_window.active && std::hypot(m_window.to.x - m_window.from.x, m_window.to.y - m_window.from.y) >=
                                   KTUI_WINDOW_SHOW_PIXELS) {
            QPen pen(QColor(255, 255, 0), 2);
            pen.setDashPattern({3, 3});
            picture.setPen(pen);
            picture.setBrush(Qt::NoBrush);
            picture.drawRect(QRectF(QPointF(m_window.from.x, m_window.from.y), QPointF(m_window.to.x, m_window.to.y)));
        }
    }
    QPainter painter(this);
    // The background is cleared through OpenGL between native-painting
    // brackets, after which the painter takes up its state afresh.
    painter.beginNativePainting();
    clear_frame();
    painter.endNativePainting();
    painter.drawImage(QPointF(0, 0), m_picture);
}

view_point CViewKT_VORN::at(const QMouseEvent* event) const {
    const QPointF p = event->position();
    return {p.x(), p.y()};
}

void CViewKT_VORN::to_command(KTUI_Mouse what, unsigned flags, const view_point& p, bool action) {
    if (!CKTUI_Manager::get()->active_command()) return;
    m_camera.set_window(width(), height());
    const MKT_Vector3d w = m_camera.to_world(p);
    double point[3] = {w.x, w.y, w.z};
    g_cursor.set = true;
    g_cursor.point = w;
    g_cursor.eye = m_camera.eye();
    g_cursor.eye -= m_camera.target();
    // A pick the command makes looks under the mouse in this view, at what
    // this view shows (the beam and column drawings only where it shows them).
    const std::unique_ptr<display_pick_tester> tester = pick_tester(p);
    pick_tester_scope picking(tester.get());
    active_options shown(mp_DisplayOption.get());
    // A window the command takes on its press is dragged out in this view.
    KTUI_window_tracker_scope windows([this, p](const double*, double* corner) { return track_window(p, corner); });
    KTUI_mouse_event(what, flags, point);
    if (action) emit command_event();
}

bool CViewKT_VORN::track_window(const view_point& from, double* corner) {
    if (m_window.active || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
    QEventLoop loop;
    m_window.active = true;
    m_window.from = m_window.to = from;
    m_window.loop = &loop;
    // The moves and the release of this drag are the window's: the mouse
    // handlers feed it and end the loop.
    loop.exec();
    m_window.active = false;
    m_window.loop = nullptr;
    update();
    m_camera.set_window(width(), height());
    const MKT_Vector3d w = m_camera.to_world(m_window.to);
    corner[0] = w.x;
    corner[1] = w.y;
    corner[2] = w.z;
    return true;
}

void CViewKT_VORN::mousePressEvent(QMouseEvent* event) {
    const unsigned flags = mouse_key_flags(event->buttons(), event->modifiers());
    if (starts_orbit(event->button(), event->modifiers())) {
        m_orbiting = true;
        m_orbit_last = at(event);
        return;
    }
    switch (event->button()) {
        case Qt::MiddleButton: m_pan.press(at(event)); break;
        case Qt::LeftButton:
            if (!CKTUI_Manager::get()->active_command()) {
                emit clicked(at(event), (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0);
                break;
            }
            to_command(KTUI_Mouse::LBD, flags, at(event), true);
            break;
        case Qt::RightButton:
            to_command(KTUI_Mouse::RBD, flags, at(event), true);
            break;
        default: break;
    }
}

void CViewKT_VORN::mouseMoveEvent(QMouseEvent* event) {
    if (m_window.active) {
        m_window.to = at(event);
        update();
        return;
    }
    if (m_orbiting) {
        const view_point p = at(event);
        m_camera.set_window(width(), height());
        if (m_camera.orbit(p.x - m_orbit_last.x, p.y - m_orbit_last.y)) update();
        m_orbit_last = p;
        return;
    }
    if (m_pan.active() && (event->buttons() & Qt::MiddleButton)) {
        m_camera.set_window(width(), height());
        m_pan.move(at(event), [this](const view_point& from, const view_point& to) {
            return m_camera.rtmove_pan(from, to);
        });
        return;
    }
    const unsigned flags = mouse_key_flags(event->buttons(), event->modifiers());
    to_command(KTUI_Mouse::MSM, flags, at(event), false);
}

void CViewKT_VORN::mouseReleaseEvent(QMouseEvent* event) {
    if (m_window.active) {
        if (event->button() == Qt::LeftButton) {
            m_window.to = at(event);
            if (m_window.loop) m_window.loop->quit();
        }
        return;
    }
    if (m_orbiting) {
        // The turn ends with the last button held.
        if (!(event->buttons() & (Qt::RightButton | Qt::MiddleButton))) m_orbiting = false;
        return;
    }
    const unsigned flags = mouse_key_flags(event->buttons(), event->modifiers());
    switch (event->button()) {
        case Qt::MiddleButton:
            if (m_pan.release())
                to_command(KTUI_Mouse::MBD, flags | MK_MBUTTON, m_pan.pressed_at(), true);
            break;
        case Qt::LeftButton:
            to_command(KTUI_Mouse::LBU, flags, at(event), false);
            break;
        case Qt::RightButton:
            to_command(KTUI_Mouse::RBU, flags, at(event), false);
            break;
        default: break;
    }
}

void CViewKT_VORN::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        call_UIM_CMD("ZALL");
        return;
    }
    mousePressEvent(event);
}

void CViewKT_VORN::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    m_camera.set_window(width(), height());
    const QPointF p = event->position();
    m_camera.zoom_at({p.x(), p.y()}, steps > 0 ? 0.8 : 1.25);
    update();
}

void CViewKT_VORN::focusInEvent(QFocusEvent* event) {
    QOpenGLWidget::focusInEvent(event);
    emit activated();
}

void CViewKT_VORN::keyPressEvent(QKeyEvent* event) {
    if (const char* preset = standard_view_key(event->key(), event->modifiers())) {
        set_standard_view(preset);
        return;
    }
    if (event->key() == Qt::Key_Home) {
        zoom_all();
        return;
    }
    if (const char* command = view_key_command(event->key())) {
        CKTUI_Manager::get()->call_UIM_CMD(command);
        // The command's grid (DispOpt's) takes the property pane.
        emit command_event();
        return;
    }
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Escape takes back what the running command holds and ends it.
    if (event->key() == Qt::Key_Escape && ui->active_command() && !ui->command_code_running()) {
        ui->abort_command(ui->active_command());
        emit command_event();
        return;
    }
    const unsigned key = windows_key_code(event->key());
    if (!ui->active_command() || !key) {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // Bit 14 of the flags: the key was already down (auto-repeat). A key
    // pick (a command picking on Enter) looks where the mouse is.
    const unsigned flags = event->isAutoRepeat() ? 0x4000u : 0u;
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const std::unique_ptr<display_pick_tester> tester = pick_tester({double(mouse.x()), double(mouse.y())});
    pick_tester_scope picking(tester.get());
    active_options shown(mp_DisplayOption.get());
    KTUI_key_event(key, 1, flags);
    emit command_event();
}
