#pragma once
// The simulation slider window: a track bar of 1001 positions along the
// bottom and a marker line above it at the thumb's place, over a baseline
// running from the thumb's lowest to its highest centre. It is meant for
// stepping through a simulation; the frame holds one, and whoever steps a
// simulation shows it and reads the track bar.
#include <QSlider>
#include <QWidget>

class CSimulateWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTrackTop = 70;
    static constexpr int kTrackHeight = 22;
    static constexpr int kBaselineY = 35;
    static constexpr int kMarkerTop = 5;
    static constexpr int kMarkerBottom = 65;
    static inline const QColor kMarkerColor{0, 0, 255};

    explicit CSimulateWnd(QWidget* parent = nullptr);

    QSlider* slider() const;
    // Client x of the thumb centre at the lowest and the highest position.
    int first_thumb_x() const { return m_first_x; }
    int last_thumb_x() const { return m_last_x; }
    // Client x of the marker drawn now; -1 when none is.
    int marker_x() const { return m_marker_x; }
    // The thumb's rectangle in client coordinates.
    QRect thumb_rect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class track_bar;
    QRect groove_rect() const;
    // Moves the marker to the thumb: false (nothing drawn, marker kept) when
    // the window is narrower than two thumbs.
    bool place_marker();

    track_bar* m_slider;
    int m_first_x = 0;
    int m_last_x = 0;
    int m_marker_x = -1;
};
