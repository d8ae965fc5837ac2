#pragma once
// What the commands that lay beam drawings out share about the bars of the
// drawings that are already there: they are the engineer's (set by hand in
// the span editor, or the design's as drawn) and no command that does not
// say it replaces a drawing changes them. Laying new drawings out updates
// the sheets while the beams drawn are the controller's changed members,
// and an update of a changed member's span takes the design's bars again:
// the bars are taken here before and put back after, and a new span of a
// beam drawn before takes the bars it had. The bars are the span's rebar
// with its inner stirrup and tie sets. Design runs update drawings
// through their own path and are not held by this.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarUseSetA.h"
#include "std_unique_ptr.h"

class Drawn_Bars_Kept {
public:
    // Takes the bars of every span under the controller.
    explicit Drawn_Bars_Kept(CKT_DrawCtl_Beam& control) {
        std::vector<CKT_DrawSpan*> spans;
        control.search_DrawSpan(spans);
        for (CKT_DrawSpan* span : spans) {
            auto entry = std::make_unique<Entry>();
            entry->bars.copy_rebar(span->get_rebar());
            entry->bars.copy_sets(span->get_rebar());
            entry->text = text_of(span->get_rebar());
            mo_Spans[span] = entry.get();
            mo_Entries.push_back(std::move(entry));
        }
    }

    // Whether the span was there when the bars were taken (and has not been
    // let go since).
    bool had(CKT_DrawSpan* span) const { return mo_Spans.count(span) > 0; }

    // The bars the span had when they were taken; null for a span made
    // since. They stay readable after the span is let go (asked by the
    // pointer the span had then).
    const CVORN_MemberRebar_BeamRC* bars_of(CKT_DrawSpan* span) const {
        const auto it = mo_Spans.find(span);
        if (it != mo_Spans.end()) return &it->second->bars;
        const auto gone = mo_Gone.find(span);
        return gone == mo_Gone.end() ? nullptr : &gone->second->bars;
    }

    // A span about to be deleted is let go: it is neither put back nor
    // taken for a span made later at the same address.
    void let_go(CKT_DrawSpan* span) {
        const auto it = mo_Spans.find(span);
        if (it == mo_Spans.end()) return;
        mo_Gone[span] = it->second;
        mo_Spans.erase(it);
    }

    // Puts the bars back on every span taken that is still under the
    // controller and whose bars changed, and draws their drawings again
    // (with no changed members, an update keeps the bars). Answers how many
    // spans got their bars back.
    long put_back(CKT_DrawCtl_Beam& control) {
        std::vector<CKT_DrawSpan*> spans;
        control.search_DrawSpan(spans);
        std::vector<CKT_DrawBeams*> drawings;
        long count = 0;
        for (CKT_DrawSpan* span : spans) {
            const auto it = mo_Spans.find(span);
            if (it == mo_Spans.end() || text_of(span->get_rebar()) == it->second->text) continue;
            span->set_rebar(it->second->bars);
            span->get_rebar().copy_sets(it->second->bars);
            ++count;
            auto* drawing = dynamic_cast<CKT_DrawBeams*>(span->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
            if (drawing && std::find(drawings.begin(), drawings.end(), drawing) == drawings.end())
                drawings.push_back(drawing);
        }
        for (CKT_DrawBeams* drawing : drawings) drawing->update();
        return count;
    }

private:
    // The bars' rows and the inner stirrup and tie sets' lines.
    static std::string text_of(const CVORN_MemberRebar_BeamRC& bars) {
        std::string text = bars.inq_talm_text().str();
        for (CRecord* child : bars.get_children())
            if (auto* set = dynamic_cast<CVORN_RebarUseSetA*>(child)) text += set->inq_talm_line() + "\n";
        return text;
    }
    struct Entry {
        CVORN_MemberRebar_BeamRC bars;
        std::string text;
    };
    std::vector<std::unique_ptr<Entry>> mo_Entries;
    std::map<CKT_DrawSpan*, Entry*> mo_Spans;
    std::map<CKT_DrawSpan*, Entry*> mo_Gone;
};
