/*
 * Settles which program start is the first for a name and carries requests from later starts to
 * it. acquire takes the lock file and then listens on a local socket; a start that does not get
 * the lock can call activate_running or send_file, which send one line through request and wait
 * for a one-line reply. On the first instance answer_next reads that line, raises the marked
 * window and answers whether there was one.
 */
#include "single_instance.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {

const QByteArray kRequest = "activate\n";
const QByteArray kShown = "1\n";
const QByteArray kNoWindow = "0\n";
const QByteArray kOpen = "open ";

}  // namespace

QString single_instance::display_key(const QString& platform, const QString& x_display,
                                     const QString& wayland_display) {
    QString display = platform == QLatin1String("wayland") && !wayland_display.isEmpty() ? wayland_display : x_display;
    if (display.isEmpty()) display = wayland_display;
    if (display.isEmpty()) return QStringLiteral("nodisplay");
    if (display == x_display) {
        // host:display.screen: the screens of one display share its desk.
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        // Only a dot after the last colon starts a screen number: "localhost:10.0" is cut to
        // "localhost:10", while the dot of the host name in "a.b:1" stays.
        const qsizetype dot = display.lastIndexOf(QLatin1Char('.'));
        if (colon >= 0 && dot > colon) display.truncate(dot);
        if (display.startsWith(QLatin1Char(':'))) display.remove(0, 1);
    }
    QString key;
    for (const QChar c : display) {
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                          c == QLatin1Char('-') || c == QLatin1Char('_');
        key += kept ? c : QLatin1Char('_');
    }
    // A display of ":" alone leaves nothing and counts as no display; the cut at 64 characters
    // bounds the lock file's and the socket's name.
    return key.isEmpty() ? QStringLiteral("nodisplay") : key.left(64);
}

QString single_instance::name_for(qulonglong uid, const QString& display) {
    return QStringLiteral("VORN_TALM.single.instance.%1.%2").arg(uid).arg(display);
}

QString single_instance::default_name() {
    const QString platform = QGuiApplication::instance() ? QGuiApplication::platformName() : QString();
    return name_for(static_cast<qulonglong>(::getuid()),
                    display_key(platform, QString::fromLocal8Bit(qgetenv("DISPLAY")),
                                QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"))));
}

single_instance::single_instance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_lock(QDir::temp().filePath(name + QStringLiteral(".lock"))) {
    // A lock left by a program that ended without releasing it is taken over
    // (its process is gone); a live holder keeps it however old it is.
    m_lock.setStaleLockTime(0);
}

single_instance::~single_instance() {
    // The listener closes before the member m_lock is destroyed and gives up the lock, so a
    // successor does not take the name while this one still listens. m_server is null when acquire
    // never succeeded.
    if (m_server) m_server->close();
}

bool single_instance::acquire() {
    if (m_first) return true;
    // The lock must be held before removeServer below, which would otherwise take the name away
    // from a live first instance. A timeout of 0 answers at once.
    if (!m_lock.tryLock(0)) return false;
    m_first = true;
    // The listener of a program that did not end cleanly may remain: the
    // lock says it is ours now.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &single_instance::answer_next);
    m_server->listen(m_name);
    return true;
}

bool single_instance::bring_forward() {
    QWidget* w = m_window.data();
    if (!w) return false;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
    // The dialog open in front of it, if any, comes first.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    return true;
}

void single_instance::answer_next() {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // A line can arrive in pieces; the bytes stay buffered until a later readyRead
            // completes it.
            if (!peer->canReadLine()) return;
            const QByteArray line = peer->readLine();
            if (line == kRequest) {
                emit activation_requested();
                peer->write(bring_forward() ? kShown : kNoWindow);
            } else if (line.startsWith(kOpen) && line.endsWith('\n')) {
                // The path travels as base64 of its UTF-8 bytes: any name fits on the line.
                const QString path = QString::fromUtf8(QByteArray::fromBase64(line.mid(kOpen.size()).chopped(1)));
                const bool shown = bring_forward();
                // A directly connected slot runs before the reply below is written, so its time
                // counts against the sender's timeout.
                if (shown && !path.isEmpty()) emit open_requested(path);
                peer->write(shown && !path.isEmpty() ? kShown : kNoWindow);
            } else {
                peer->disconnectFromServer();
                return;
            }
            peer->flush();
        });
    }
}

// The timeout holds for each wait separately, not for the whole exchange. False stands alike for
// no listener, no reply in time and a reply of no window.
bool single_instance::request(const QByteArray& line, int timeout_ms) {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeout_ms)) return false;
    socket.write(line);
    if (!socket.waitForBytesWritten(timeout_ms)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeout_ms)) return false;
    return socket.readLine() == kShown;
}

bool single_instance::activate_running(int timeout_ms) { return request(kRequest, timeout_ms); }

// For "/tmp/a" the line sent is "open L3RtcC9h" and a newline; base64 holds no newline of its own,
// so no path can end the line early.
bool single_instance::send_file(const QString& path, int timeout_ms) {
    return request(kOpen + path.toUtf8().toBase64() + '\n', timeout_ms);
}
