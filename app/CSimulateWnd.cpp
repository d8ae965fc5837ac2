/*
 * Shows a slider's position as a vertical marker line above it. A value change places the marker
 * and asks for a repaint; the paint places it again from the thumb rectangle the style reports, so
 * no slider value is converted to pixels here. Resizing sets the baseline's ends, which painting
 * then uses.
 */
#include "CSimulateWnd.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

// The track bar, opened up for its thumb and channel geometry.
class CSimulateWnd::track_bar : public QSlider {
public:
    explicit track_bar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
    QRect sub_rect(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        // The style answers in the slider's own coordinates; adding pos() gives the parent
        // window's, in which the marker is drawn.
        return style()->subControlRect(QStyle::CC_Slider, &option, part, this).translated(pos());
    }
};

CSimulateWnd::CSimulateWnd(QWidget* parent) : QWidget(parent), m_slider(new track_bar(this)) {
    m_slider->setTickPosition(QSlider::TicksAbove);
    m_slider->setRange(0, 1000);
    m_slider->setPageStep(10);
    m_slider->setTickInterval(100);
    m_slider->setGeometry(0, kTrackTop, 0, 0);
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (place_marker()) update();
    });
}

QSlider* CSimulateWnd::slider() const { return m_slider; }

QRect CSimulateWnd::thumb_rect() const { return m_slider->sub_rect(QStyle::SC_SliderHandle); }

QRect CSimulateWnd::groove_rect() const { return m_slider->sub_rect(QStyle::SC_SliderGroove); }

void CSimulateWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Comes before the rectangles are read, since the style derives them from the slider's size.
    m_slider->setGeometry(0, kTrackTop, width(), kTrackHeight);
    m_marker_x = -1;
    const QRect thumb = thumb_rect(), groove = groove_rect();
    const int half = thumb.width() / 2;
    // With a groove from 0 to 199 and a thumb 11 wide, half is 5 and the ends are 6 and 193.
    m_first_x = groove.left() + half + 1;
    m_last_x = groove.right() - half - 1;
}

bool CSimulateWnd::place_marker() {
    const QRect thumb = thumb_rect();
    if (width() < 2 * thumb.width()) return false;
    m_marker_x = thumb.left() + thumb.width() / 2;
    return true;
}

void CSimulateWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Every paint starts from a cleared background: the marker is drawn afresh.
    painter.fillRect(rect(), palette().button());
    // Stays -1 after this paint if the window is too narrow for a marker.
    m_marker_x = -1;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(m_first_x, kBaselineY, m_last_x, kBaselineY);
    if (!place_marker()) return;
    painter.setPen(QPen(kMarkerColor, 1));
    painter.drawLine(m_marker_x, kMarkerTop, m_marker_x, kMarkerBottom);
}
