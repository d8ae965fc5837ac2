#pragma once
// Message boxes, beeps and modal value prompts. Every question goes through
// one service: the desktop program installs a handler that shows it on the
// GUI thread and waits for the answer; without a handler (talm, tests) the
// answer comes from the queue of scripted answers, else from the default
// answer. Every question is recorded with its answer. Callable from any
// thread; the handler is called without the service's lock held. Boxes and
// beeps asked on a thread that holds its calls (held_calls.h) are kept for
// the thread that waits for it, and answered with the box's default button.
#include <optional>
#include <string>
#include <vector>

#include "afx_types.h"
#include "std_function.h"
#include "std_mutex.h"

namespace vorn {

// A question and what it was answered: type is the MB_* button set and icon,
// answer an ID* value. Prompts (ask_text) have kind prompt; their answer is
// IDOK or IDCANCEL and the text typed is in input.
struct MessageRecord {
    enum Kind { box, prompt };
    Kind kind = box;
    std::string text;
    std::string title;
    unsigned type = MB_OK;
    int answer = IDOK;
    std::string input;
};

class MessageService {
public:
    using BoxHandler = std::function<int(const std::string& text, unsigned type)>;
    using PromptHandler = std::function<std::optional<std::string>(
        const std::string& prompt, const std::string& title, const std::string& initial)>;
    using BeepHandler = std::function<void(unsigned type)>;

    static MessageService& get();

    // Shows a box and answers the button chosen (IDOK, IDYES, ...).
    int ask(const char* text, unsigned type);
    // Asks for a value, showing initial; nothing when the prompt was cancelled.
    std::optional<std::string> ask_text(const char* prompt, const char* title, const char* initial = "");
    void beep(unsigned type);

    // Null restores the headless behaviour.
    void set_box_handler(BoxHandler h);
    void set_prompt_handler(PromptHandler h);
    void set_beep_handler(BeepHandler h);

    // Scripted answers, used in order by boxes that offer a choice (a box
    // with only OK is answered IDOK without taking one). An answer that is
    // not one of the box's buttons is not used: the box gets its default
    // answer and the scripted one is dropped.
    void push_answer(int answer);
    // Scripted prompt inputs; std::nullopt answers a prompt with Cancel.
    void push_input(std::optional<std::string> input);
    // The answer for boxes when no scripted answer is queued; 0 means the
    // box's default button (the first, or the one MB_DEFBUTTON2/3 names).
    void set_default_answer(int answer);
    // Drops queued answers and inputs, records and beeps; handlers stay.
    void reset();

    std::vector<MessageRecord> records() const;
    // How many boxes were shown since the process started, and the text of
    // the last one: kept by reset(), so that a command can tell whether the
    // run it called showed a box (and what it said).
    unsigned long long boxes_shown() const;
    std::string last_box() const;
    std::vector<unsigned> beeps() const;
    size_t pending_answers() const;

    // "yes", "no", "ok", "cancel", "abort", "retry", "ignore" (any case) to
    // ID*; 0 for anything else.
    static int parse_answer(const std::string& word);
    static const char* answer_name(int answer);

private:
    MessageService() = default;
    int headless_answer(unsigned type);

    mutable std::mutex m_mutex;
    BoxHandler m_box_handler;
    PromptHandler m_prompt_handler;
    BeepHandler m_beep_handler;
    // Queues, oldest first (a script queues a few).
    std::vector<int> m_answers;
    std::vector<std::optional<std::string>> m_inputs;
    int m_default_answer = 0;
    std::vector<MessageRecord> m_records;
    unsigned long long m_boxes_shown = 0;
    std::string m_last_box;
    std::vector<unsigned> m_beeps;
};

}  // namespace vorn

// Further button sets, the masks and the default-button flags.
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// The framework's message box: text and MB_* type; answers the ID* chosen.
int AfxMessageBox(const char* text, unsigned type = MB_OK, unsigned help_id = 0);
BOOL MessageBeep(unsigned type);
