/*
 * Answers message boxes and text prompts and passes on beeps, either through handlers or, without
 * them, from scripted queues, and records what happened. Each call copies its handler under the
 * lock and runs it unlocked, so a handler may call the service again. Boxes and beeps from a
 * worker can be held by HeldCalls and come back through the same method later; prompts are not
 * held. One mutex guards the queues, records and handlers.
 */
#include "MessageService.h"

#include <algorithm>
#include <cctype>

#include "held_calls.h"

namespace vorn {

namespace {

// The buttons of a box type, in the order they appear.
std::vector<int> buttons_of(unsigned type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

int default_button(unsigned type) {
    std::vector<int> b = buttons_of(type);
    // The index is cut to the last button: MB_OKCANCEL with MB_DEFBUTTON3 gives 2, cut to 1, so
    // Cancel.
    size_t i = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
    return b[std::min(i, b.size() - 1)];
}

// A general answer fitted to the buttons a box has: "yes" also means OK on an
// OK/Cancel box, "no" also means Cancel there; 0 when nothing fits.
int fit_answer(int answer, unsigned type) {
    std::vector<int> b = buttons_of(type);
    auto has = [&](int id) { return std::find(b.begin(), b.end(), id) != b.end(); };
    // An exact match comes first, so the substitutions below apply only to a button the box lacks:
    // IDOK on a Yes/No box gives IDYES, IDCANCEL there gives IDNO, and IDRETRY there gives 0.
    if (has(answer)) return answer;
    if ((answer == IDYES || answer == IDOK) && has(IDOK)) return IDOK;
    if ((answer == IDYES || answer == IDOK) && has(IDYES)) return IDYES;
    if ((answer == IDNO || answer == IDCANCEL) && has(IDCANCEL) && !has(IDNO)) return IDCANCEL;
    if ((answer == IDNO || answer == IDCANCEL) && has(IDNO) && !has(IDCANCEL)) return IDNO;
    return 0;
}

}  // namespace

MessageService& MessageService::get() {
    // Allocated once and not deleted, so calls made while static objects are destroyed still find
    // it.
    static MessageService* s = new MessageService;
    return *s;
}

int MessageService::headless_answer(unsigned type) {
    // Called with the lock held.
    if (buttons_of(type).size() > 1 && !m_answers.empty()) {
        int scripted = m_answers.front();
        // Removed before it is fitted, so an answer that does not fit is used up too: "retry" on a
        // Yes/No box is dropped, and the general answer or the default button decides.
        m_answers.erase(m_answers.begin());
        if (int a = fit_answer(scripted, type)) return a;
    }
    if (m_default_answer)
        if (int a = fit_answer(m_default_answer, type)) return a;
    return default_button(type);
}

// A held box gives its caller the default button at once; the answer given when it is shown later
// does not reach that caller, and the record is made only then.
int MessageService::ask(const char* text, unsigned type) {
    // A worker of a pass that another thread waits for hands its boxes to
    // that thread, which shows them when the pass is done.
    if (HeldCalls::hold([shown = std::string(text ? text : ""), type] { get().ask(shown.c_str(), type); }))
        return default_button(type);
    MessageRecord rec;
    rec.text = text ? text : "";
    rec.type = type;
    BoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_box_handler;
        if (!handler) rec.answer = headless_answer(type);
    }
    if (handler) rec.answer = handler(rec.text, type);
    // Recorded after the answer, so a box raised from within the handler comes before the outer
    // one in the records.
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_boxes_shown;
    m_last_box = rec.text;
    m_records.push_back(rec);
    return rec.answer;
}

std::optional<std::string> MessageService::ask_text(const char* prompt, const char* title, const char* initial) {
    MessageRecord rec;
    rec.kind = MessageRecord::prompt;
    rec.text = prompt ? prompt : "";
    rec.title = title ? title : "";
    rec.type = MB_OKCANCEL;
    std::optional<std::string> input;
    PromptHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_prompt_handler;
        // An empty queue and a queued nullopt both read as Cancel. A handler leaves the queue
        // untouched.
        if (!handler && !m_inputs.empty()) {
            input = m_inputs.front();
            m_inputs.erase(m_inputs.begin());
        }
    }
    if (handler) input = handler(rec.text, rec.title, initial ? initial : "");
    rec.answer = input ? IDOK : IDCANCEL;
    // Cancel and an empty entry both store ""; the answer field tells them apart.
    rec.input = input.value_or("");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(rec);
    return input;
}

void MessageService::beep(unsigned type) {
    if (HeldCalls::hold([type] { get().beep(type); })) return;
    BeepHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Noted before the handler runs, with or without one.
        m_beeps.push_back(type);
        handler = m_beep_handler;
    }
    if (handler) handler(type);
}

void MessageService::set_box_handler(BoxHandler h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_box_handler = std::move(h);
}

void MessageService::set_prompt_handler(PromptHandler h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prompt_handler = std::move(h);
}

void MessageService::set_beep_handler(BeepHandler h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_beep_handler = std::move(h);
}

void MessageService::push_answer(int answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(answer);
}

void MessageService::push_input(std::optional<std::string> input) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputs.push_back(std::move(input));
}

// 0 means no general answer, since headless_answer skips it then.
void MessageService::set_default_answer(int answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default_answer = answer;
}

// The handlers, the box count and the last box text stay, so boxes_shown goes on counting across
// resets.
void MessageService::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.clear();
    m_inputs.clear();
    m_records.clear();
    m_beeps.clear();
    m_default_answer = 0;
}

std::vector<MessageRecord> MessageService::records() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

unsigned long long MessageService::boxes_shown() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes_shown;
}

std::string MessageService::last_box() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last_box;
}

std::vector<unsigned> MessageService::beeps() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_beeps;
}

size_t MessageService::pending_answers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answers.size();
}

int MessageService::parse_answer(const std::string& word) {
    std::string w;
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    for (char c : word) w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (w == "yes") return IDYES;
    if (w == "no") return IDNO;
    if (w == "ok") return IDOK;
    if (w == "cancel") return IDCANCEL;
    if (w == "abort") return IDABORT;
    if (w == "retry") return IDRETRY;
    if (w == "ignore") return IDIGNORE;
    return 0;
}

// Gives the words parse_answer reads, so a recorded answer can be scripted again; "?" would parse
// as 0.
const char* MessageService::answer_name(int answer) {
    switch (answer) {
        case IDOK: return "ok";
        case IDCANCEL: return "cancel";
        case IDABORT: return "abort";
        case IDRETRY: return "retry";
        case IDIGNORE: return "ignore";
        case IDYES: return "yes";
        case IDNO: return "no";
        default: return "?";
    }
}

}  // namespace vorn

// The third argument is accepted for the signature's sake and has no effect.
int AfxMessageBox(const char* text, unsigned type, unsigned) { return vorn::MessageService::get().ask(text, type); }

BOOL MessageBeep(unsigned type) {
    vorn::MessageService::get().beep(type);
    return TRUE;
}
