#pragma once
// Keeps to one running program per user. The first instance holds a lock
// file under the single-instance name and listens under the same name; a
// second start finds the lock taken and asks the first to bring its marked
// window (the main window) forward. When no window answers, the caller asks
// the user whether to run a second instance anyway.
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

class single_instance : public QObject {
    Q_OBJECT
public:
    // The name for the current user: "VORN_TALM.single.instance.<uid>".
    static QString default_name();

    explicit single_instance(const QString& name, QObject* parent = nullptr);
    ~single_instance() override;

    // True when this is the first instance; it keeps the lock from then on.
    bool acquire();
    // Asks the first instance to bring its window forward; true when a
    // marked window was brought forward.
    bool activate_running(int timeout_ms = 1000);
    // The window a second start brings forward (restored when minimised).
    void mark_window(QWidget* window) { m_window = window; }

signals:
    // A second start asked for the window.
    void activation_requested();

private:
    void answer_next();

    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_first = false;
};
