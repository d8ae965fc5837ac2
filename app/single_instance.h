#pragma once
// Keeps to one running program per user and display: a program shown on
// another display (another login, a remote session) is another user's
// desk and never takes this one's files. The first instance holds a lock
// file under the single-instance name and listens under the same name; a
// second start finds the lock taken and asks the first to bring its marked
// window (the main window) forward, or hands it a file to open. When no
// window answers, the caller asks the user whether to run a second instance
// anyway.
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

class single_instance : public QObject {
    Q_OBJECT
public:
    // The name for the current user on the current display:
    // "VORN_TALM.single.instance.<uid>.<display>" (see display_key).
    static QString default_name();
    // The display the program shows on, as a part of a name: the X display
    // ($DISPLAY without its screen number, ":1.0" and ":1" being the same
    // display) or the Wayland display; letters, digits, '.', '-' and '_'
    // are kept, every other character becomes '_' and a leading ':' is
    // dropped ("localhost:10.0" gives "localhost_10", ":0" gives "0").
    // Without a display: "nodisplay".
    static QString display_key(const QString& platform, const QString& x_display, const QString& wayland_display);
    static QString name_for(qulonglong uid, const QString& display);

    explicit single_instance(const QString& name, QObject* parent = nullptr);
    ~single_instance() override;

    // True when this is the first instance; it keeps the lock from then on.
    bool acquire();
    // Asks the first instance to bring its window forward; true when a
    // marked window was brought forward.
    bool activate_running(int timeout_ms = 1000);
    // Hands a file to the first instance, which brings its window forward
    // and opens the file (see open_requested); true when it took it.
    bool send_file(const QString& path, int timeout_ms = 1000);
    // The window a second start brings forward (restored when minimised).
    void mark_window(QWidget* window) { m_window = window; }

signals:
    // A second start asked for the window.
    void activation_requested();
    // A second start handed over a file (an absolute path) to open.
    void open_requested(const QString& path);

private:
    void answer_next();
    bool bring_forward();
    bool request(const QByteArray& line, int timeout_ms);

    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_first = false;
};
