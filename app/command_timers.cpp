/*
 * Gives commands repeating ticks: the constructor hands set and kill to the timer service as
 * callbacks, set keeps a QTimer under each command and id pair, and a timeout goes through tick,
 * which drops the timer, skips the tick or calls ON_TIMER.
 */
#include "command_timers.h"

#include <QTimer>
#include <algorithm>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "KTUI_timer.h"

command_timers::command_timers(QObject* parent) : QObject(parent) {
    KTUI_timer_service service;
    service.set = [this](CCmd* cmd, unsigned id, long ms) { return set(cmd, id, ms); };
    service.kill = [this](CCmd* cmd, unsigned id) { kill(cmd, id); };
    KTUI_set_timer_service(std::move(service));
}

command_timers::~command_timers() {
    // The installed callbacks hold this object's address, so they are replaced before it goes.
    KTUI_set_timer_service({});
    for (auto& [key, timer] : m_timers) delete timer;
}

long command_timers::set(CCmd* cmd, unsigned id, long ms) {
    if (!cmd || ms < 1) return 0;
    // A new pair inserts a null pointer here; a known pair keeps its timer and connection, and
    // start below restarts it with the new interval.
    QTimer*& timer = m_timers[{cmd, id}];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, cmd, id] { tick(cmd, id); });
    }
    timer->start(static_cast<int>(ms));
    return 1;
}

void command_timers::kill(CCmd* cmd, unsigned id) {
    auto it = m_timers.find({cmd, id});
    if (it == m_timers.end()) return;
    it->second->stop();
    // A kill can come from within this timer's own timeout, through tick, so the deletion waits
    // for the event loop.
    it->second->deleteLater();
    m_timers.erase(it);
}

void command_timers::tick(CCmd* cmd, unsigned id) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // The pointer is only compared until it is found among the running commands, so an ended
    // command is not called.
    const std::vector<CCmd*> running = ui->active_commands();
    if (std::find(running.begin(), running.end(), cmd) == running.end()) {
        kill(cmd, id);
        return;
    }
    if (ui->command_code_running()) return;
    ui->run_guarded("ON_TIMER", [cmd, id] { return cmd->ON_TIMER(id); });
}
