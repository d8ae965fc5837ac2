#pragma once
// The commands' timers in the program (KTUI_timer.h): one Qt timer for each
// command and id. A tick reaches the command through the UI manager's guard
// while the command still runs and no command code is running (a box the
// command shows does not see its own ticks); a command that has ended loses
// its timers at the next tick. The service is installed while the object
// lives.
#include <QObject>
#include <map>
#include <utility>

class CCmd;
class QTimer;

class command_timers : public QObject {
public:
    explicit command_timers(QObject* parent = nullptr);
    ~command_timers() override;

    long set(CCmd* cmd, unsigned id, long ms);
    void kill(CCmd* cmd, unsigned id);
    // How many timers run.
    size_t count() const { return m_timers.size(); }

private:
    void tick(CCmd* cmd, unsigned id);

    std::map<std::pair<CCmd*, unsigned>, QTimer*> m_timers;
};
