/*
 * Turns the text after the script word "select" into model records and makes them the current
 * selection. Control runs from the registered handler through select_statement to
 * find_named_records, which looks at the first word and hands the rest to one lookup per kind of
 * record. The lookups share one convention: an empty string means success, anything else is the
 * message to report, and found records are appended to the caller's vector. The selection is
 * replaced after the whole text has resolved, so a refused statement leaves the old one in place.
 * Where a name fits several records, the drawing, sheet, story and frame lookups refuse rather
 * than take the first.
 */
#include "talm_select.h"

#include <algorithm>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Frame.h"
#include "ascii_text.h"
#include "string_helpers.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"

namespace talm {

namespace {

// The carriage return is included so that a line ending in CR LF does not leave one stuck to its
// last name.
constexpr std::string_view kBlanks = " \t\r";

// A name as typed: blanks around it dropped, then a pair of double quotes
// around it, then the blanks inside them ("\" B5\"" is B5).
std::string typed_name(const std::string& s) {
    std::string name = std::string(trim_text(s, kBlanks));
    // A lone quote is both the front and the back of its string; the size test keeps it as a name
    // instead of taking it for a pair.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = std::string(trim_text(std::string_view(name).substr(1, name.size() - 2), kBlanks));
    return name;
}

// Record names are matched without the blanks around them: a drawing-only
// file's drawings are named " B5" (no story prefix before the blank).
bool same_name(const CString& record, const std::string& typed) { return trim_text(record.str(), kBlanks) == typed; }

// The words before and after the first blank.
void split_first(const std::string& s, std::string& first, std::string& rest) {
    // Callers trim first, because a leading blank would give an empty first word. With no blank in
    // s, substr(0, npos) takes the whole string and rest stays empty.
    const size_t blank = s.find_first_of(" \t");
    first = s.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : std::string(trim_text(s.substr(blank), kBlanks));
}

// Resolves a comma-separated list of story and member pairs, stopping at the first entry that
// fails. Records found before the failure stay in out, so a caller must ignore out when a message
// comes back.
std::string select_members(CKT_Model& building, const std::string& text, std::vector<CRecord*>& out) {
    size_t pos = 0;
    // The test is <= so that text ending in a comma gets one more pass. "2F B1," has length 6: the
    // first pass leaves pos at 6, and the second finds an empty entry with comma equal to the size
    // and stops without an error. In "2F B1,,2F B2" the empty entry ends at a real comma and is
    // refused.
    while (pos <= text.size()) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string entry = std::string(trim_text(text.substr(pos, comma - pos), kBlanks));
        pos = comma + 1;
        if (entry.empty()) {
            if (comma == text.size()) break;
            return "select: an empty entry between commas";
        }
        std::string story_name, name;
        split_first(entry, story_name, name);
        if (name.empty()) return "select: \"" + entry + "\" is not <story> <member>";
        CKT_Floor* story = building.get_floor(story_name.c_str());
        if (!story) return "select: no story " + story_name;
        CRecord* found = story->get_beam(name.c_str());
        if (!found) found = story->get_column(name.c_str());
        if (!found) found = story->get_brace(name.c_str());
        if (!found) return "select: no member " + name + " on story " + story_name;
        out.push_back(found);
    }
    // Reached with empty text, which select_statement turns away itself but another caller of
    // find_named_records may pass.
    if (out.empty()) return "select: no member named";
    return {};
}

// Resolves the drawing in stages: the whole text as a name, then a name with a "#n" suffix, then a
// story and member that some drawing draws. Each stage is tried when the ones before found
// nothing. A span, if asked for, is looked up last, inside the one drawing that remains.
std::string select_drawing(CKT_Model& building, const std::string& text, std::vector<CRecord*>& out) {
    // "<drawing> [span <span>]"
    std::string drawing_name = text, span_name;
    bool with_span = false;
    const size_t at = text.find(" span ");
    if (at != std::string::npos) {
        drawing_name = text.substr(0, at);
        span_name = typed_name(text.substr(at + 6));
        with_span = true;
        // The text arrives trimmed, so this is met by an empty pair of quotes after "span".
        if (span_name.empty()) return "select: span without a name";
    }
    // Without a beam drawing control the list stays empty, and the lookup ends in the ordinary "no
    // beam drawing" message.
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    std::vector<CKT_DrawBeams*> drawings;
    if (control) control->get_DrawBeams(drawings);
    // Keeps the order of the drawing list, which is what "#n" counts by.
    const auto named_as = [&](const std::string& name) {
        std::vector<CKT_DrawBeams*> named;
        for (CKT_DrawBeams* d : drawings)
            if (d && same_name(d->get_name(), name)) named.push_back(d);
        return named;
    };
    // Drawings sharing a name are told apart by their place among them in
    // the drawing list: "<name> #2".
    size_t which = 0;
    // The whole text is tried before any "#n" is split off, so a drawing whose own name ends in "
    // #2" can still be named. For "B5" #2 with the quotes typed, the last character is a digit, so
    // typed_name leaves the quotes on; they come off once the suffix has been cut.
    std::string whole = typed_name(drawing_name);
    std::vector<CKT_DrawBeams*> named = named_as(whole);
    if (named.empty())
        if (const size_t hash = drawing_name.rfind(" #"); hash != std::string::npos) {
            const std::string number = std::string(trim_text(drawing_name.substr(hash + 2), kBlanks));
            long n = 0;
            // Digits alone, and at most five of them, so no sign gets in and the value always fits
            // a long. Any other suffix is left as part of the name, with which still 0.
            if (!number.empty() && number.size() < 6 && number.find_first_not_of("0123456789") == std::string::npos &&
                text_to_long(number, n)) {
                which = static_cast<size_t>(n);
                whole = typed_name(drawing_name.substr(0, hash));
                named = named_as(whole);
                // Zero has to be refused here because which == 0 means "no number given" in the
                // code below.
                if (which == 0) return "select: drawing " + whole + " #0: the drawings of one name count from #1";
            }
        }
    // From here on the name is without quotes and without its number, as the messages print it.
    drawing_name = whole;
    if (drawing_name.empty()) return "select: drawing without a name";
    // No drawing of that name: "<story> <member>" names the drawing that
    // draws that member (a span of its name on a run of stories that holds
    // the story).
    if (named.empty() && which == 0) {
        std::string story_name, member;
        split_first(drawing_name, story_name, member);
        CKT_Floor* story = member.empty() ? nullptr : building.get_floor(story_name.c_str());
        // The story must really have such a beam before drawings are searched. Otherwise the text
        // is treated as an unknown drawing name and gets the general message further down.
        if (story && story->get_beam(member.c_str())) {
            for (CKT_DrawBeams* d : drawings) {
                std::vector<CKT_Floor*> floors;
                // A drawing is passed over when it cannot give its stories or when the member's
                // story is not among them; the same beam name may occur on other stories.
                if (!d || !d->get_floors(floors) || std::find(floors.begin(), floors.end(), story) == floors.end())
                    continue;
                std::vector<CKT_DrawSpan*> spans;
                d->get_DrawSpans(spans);
                for (CKT_DrawSpan* s : spans)
                    if (s && same_name(s->get_model_name(), member)) {
                        // Leaving the loop at the first matching span adds the drawing once even
                        // if several of its spans draw that name, so it is not mistaken for an
                        // ambiguity.
                        named.push_back(d);
                        break;
                    }
            }
            if (named.empty()) return "select: no beam drawing draws " + drawing_name;
            if (named.size() > 1) {
                std::string list;
                for (CKT_DrawBeams* d : named) list += ", \"" + std::string(trim_text(d->get_name().str(), kBlanks)) + "\"";
                return "select: " + std::to_string(named.size()) + " beam drawings draw " + drawing_name +
                       ": name one by its name (" + list.substr(2) + ")";
            }
        }
    }
    if (named.empty()) return "select: no beam drawing " + drawing_name;
    // With two drawings of the name, #3 is refused here, which keeps the index taken below in
    // range.
    if (which > named.size())
        return "select: drawing " + drawing_name + " #" + std::to_string(which) + ": " + std::to_string(named.size()) +
               " beam drawing" + (named.size() == 1 ? " is" : "s are") + " named so";
    // Several drawings and no number: the message lists each with its start story and the model
    // name of its first span, as in "#1 from 2F B5, #2 from 3F B5", so the user can pick a number.
    if (named.size() > 1 && which == 0) {
        std::string list;
        for (size_t k = 0; k < named.size(); ++k) {
            CKT_DrawBeams* d = named[k];
            list += (k ? ", #" : " #") + std::to_string(k + 1) + " from ";
            CKT_Floor* story = d->get_floor_start();
            list += story ? std::string(trim_text(story->get_name().str(), kBlanks)) : std::string("no story");
            std::vector<CKT_DrawSpan*> spans;
            d->get_DrawSpans(spans);
            if (!spans.empty() && spans.front()) list += " " + std::string(trim_text(spans.front()->get_model_name().str(), kBlanks));
        }
        return "select: " + std::to_string(named.size()) + " beam drawings are named " + drawing_name +
               ": name one as drawing \"" + drawing_name + "\" #n (" + list.substr(1) + ")";
    }
    // #2 takes index 1. Without a number exactly one drawing is left at this point, so index 0 is
    // the one meant.
    CKT_DrawBeams* drawing = named[which ? which - 1 : 0];
    if (!with_span) {
        out.push_back(drawing);
        return {};
    }
    std::vector<CKT_DrawSpan*> spans;
    drawing->get_DrawSpans(spans);
    // All spans are tried by record name before any is tried by model name, so a record name wins
    // even if an earlier span draws a model member of that name. Within each pass the first match
    // is taken.
    for (CKT_DrawSpan* s : spans)
        if (s && same_name(s->get_name(), span_name)) {
            out.push_back(s);
            return {};
        }
    for (CKT_DrawSpan* s : spans)
        if (s && same_name(s->get_model_name(), span_name)) {
            out.push_back(s);
            return {};
        }
    return "select: no span " + span_name + " in the beam drawing " + drawing_name;
}

// A story or a frame line by its name: "select story 3F", "select frame A".
template <class T>
std::string select_named(CRecords<T>& list, const char* what, const std::string& text, std::vector<CRecord*>& out) {
    // T is itself a pointer type, hence the null test on each r. Names that occur twice are
    // refused, as there is no "#n" form here.
    const std::string name = typed_name(text);
    if (name.empty()) return std::string("select: ") + what + " without a name";
    std::vector<T> named;
    for (T r : list.get_list())
        if (r && same_name(r->get_name(), name)) named.push_back(r);
    if (named.empty()) return std::string("select: no ") + what + " " + name;
    if (named.size() > 1) return "select: " + std::to_string(named.size()) + " " + what + "s are named " + name;
    out.push_back(named.front());
    return {};
}

// A sheet by its name: the beam sheets first, then the column sheets.
std::string select_sheet(CKT_Model& building, const std::string& text, std::vector<CRecord*>& out) {
    const std::string name = typed_name(text);
    if (name.empty()) return "select: sheet without a name";
    std::vector<CRecord*> named;
    if (CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam()) {
        std::vector<CKT_DrawSheet_Beam*> sheets;
        control->get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets)
            if (sheet && same_name(sheet->get_name(), name)) named.push_back(sheet);
    }
    // Column sheets are searched when no beam sheet matched, so a beam sheet hides a column sheet
    // of the same name. The cast lets through just the children that are sheets and drops null
    // ones.
    if (named.empty())
        if (CKT_DrawCtl_Column* control = building.get_DrawCtl_Column())
            for (CRecord* sheet : control->get_children())
                if (dynamic_cast<CKT_DrawSheet*>(sheet) && same_name(sheet->get_name(), name)) named.push_back(sheet);
    if (named.empty()) return "select: no sheet " + name;
    if (named.size() > 1) return "select: " + std::to_string(named.size()) + " sheets are named " + name;
    out.push_back(named.front());
    return {};
}

// A drawn column by its story and column line: "column 2F C1".
std::string select_column_drawing(CKT_Model& building, const std::string& text, std::vector<CRecord*>& out) {
    std::string story, line;
    split_first(std::string(trim_text(text, kBlanks)), story, line);
    // The split comes before the quotes are taken off, so a quoted column line may contain blanks
    // but the story name may not.
    line = typed_name(line);
    if (story.empty() || line.empty()) return "select: write column <story> <column line>";
    CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
    if (!control) return "select: no column drawings";
    CString why;
    // The lookup explains a failure through why, which is passed on as the message.
    CKT_DrawColumns* drawing = control->find_DrawColumns(CString(story.c_str()), CString(line.c_str()), why);
    if (!drawing) return "select: " + why.str();
    out.push_back(drawing);
    return {};
}

}  // namespace

// Appends to chosen without clearing it, and may leave some records there when it fails. The
// keywords are compared before anything else, so a story called "frame" cannot start a member
// list.
std::string find_named_records(CKT_Model* building, const std::string& rest, std::vector<CRecord*>& chosen) {
    const std::string text = std::string(trim_text(rest, kBlanks));
    if (!building) return "select: no model";
    std::string first, after;
    split_first(text, first, after);
    std::string error;
    if (first == "building") {
        if (!after.empty()) return "select: write select building (nothing after it)";
        chosen.push_back(building);
    } else if (first == "story") {
        error = select_named(building->get_Floors(), "story", after, chosen);
    } else if (first == "frame") {
        error = select_named(building->get_Frames(), "frame", after, chosen);
    } else if (first == "drawing") {
        error = select_drawing(*building, after, chosen);
    } else if (first == "sheet") {
        error = select_sheet(*building, after, chosen);
    } else if (first == "column") {
        error = select_column_drawing(*building, after, chosen);
    } else {
        // Takes the whole text, not after, because the first word is already the story of the
        // first member.
        error = select_members(*building, text, chosen);
    }
    return error;
}

// Collects into a local vector and sets the selection as the last step, so a failure at any entry
// changes nothing.
std::string select_statement(CKT_Model* building, const std::string& rest) {
    const std::string text = std::string(trim_text(rest, kBlanks));
    if (text.empty())
        return "select: write select <story> <member>, ..., select drawing <name> [span <name>], select sheet "
               "<name>, select column <story> <column line>, select building, select story <name>, select frame <name> "
               "or select none";
    // Handled before the model is needed, so the selection can be emptied even when no model is
    // open.
    if (text == "none") {
        KTUI_set_selection({});
        return {};
    }
    std::vector<CRecord*> chosen;
    if (std::string error = find_named_records(building, text, chosen); !error.empty()) return error;
    std::vector<KTUI_selected> selection;
    for (CRecord* r : chosen) selection.push_back({r, r->get_serial()});
    KTUI_set_selection(std::move(selection));
    return {};
}

void register_select_statement() {
    // The database is fetched each time the statement runs, not at registration, so a script that
    // changes the model selects in the current one. If there is none, or it is of another type,
    // the cast gives null and naming a record answers "select: no model".
    vorn::DialogDriver::add_statement("select", [](const std::string& rest) {
        return select_statement(dynamic_cast<CKT_Model*>(CKTUI_Manager::get()->get_database()), rest);
    });
}

}  // namespace talm
