/*
 * Writes a laid-out document as text, and passes documents for printing to a handler installed at
 * run time. That handler is the shared state here, and g_mutex guards each access to it.
 */
#include "printed_pages.h"

#include <mutex>

namespace vorn {

namespace {

std::mutex g_mutex;
print_handler g_handler;

const char* align_word(print_align a) {
    switch (a) {
        case print_align::left:
            return "left";
        case print_align::right:
            return "right";
        default:
            return "centre";
    }
}

}  // namespace

std::string printed_pages_text(const printed_document& doc) {
    std::string out;
    const size_t count = doc.pages.size();
    out += "pages " + std::to_string(count) + " width " + std::to_string(doc.width) + " height " +
           std::to_string(doc.height) + " unit " + std::to_string(doc.unit) + "\n";
    for (size_t p = 0; p < count; ++p) {
        out += "page " + std::to_string(p + 1) + "/" + std::to_string(count) + "\n";
        for (const printed_cell& c : doc.pages[p].cells) {
            // A framed, left-aligned cell reads "10 20 110 40 left frame |B1|".
            out += std::to_string(c.left) + " " + std::to_string(c.top) + " " + std::to_string(c.right) + " " +
                   std::to_string(c.bottom) + " " + align_word(c.align) + (c.frame ? " frame |" : " open |") +
                   c.text + "|\n";
        }
    }
    return out;
}

void set_print_handler(print_handler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

bool has_print_handler() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<bool>(g_handler);
}

int print_document(const printed_document& doc) {
    print_handler handler;
    {
        // The handler is copied under the lock and called after it is released, so a long print
        // dialog does not block other threads, and a handler may itself call set_print_handler
        // without a deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    return handler ? handler(doc) : -1;
}

}  // namespace vorn
