// The building's reading of every member's forces from the force files, and
// the attaching of new force files that reads into fresh records and keeps
// the old ones when any member fails.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "member_forces_read.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "held_calls.h"
#include "member_force_readers.h"
#include "reading_threads.h"

void member_read_forces(CKT_Model& building) {
    CKT_Database_Channel* channel = building.get_database_channel();
    if (channel->get_forcefile_array().empty()) return;
    if (channel->get_forcefile_array().front()->IsKindOf(CRuntimeClass::FromName("CKT_ForceFile_ETABS8"))) {
        member_read_forces_ETABS8(building);
        return;
    }
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        long count = 0;
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            CString message;
            beam->read_forces(count, message);
        }
        for (CKT_Column* column : story->get_Columns().get_list()) {
            CString message;
            column->read_forces(count, message);
        }
        for (CKT_Brace* brace : story->get_Braces().get_list()) {
            CString message;
            brace->read_forces(count, message);
        }
    }
}

void member_read_rebars(CKT_Model& building) {
    const long program = building.get_database_channel()->get_program_id();
    if (program == 5 || program == 6) {
        CVORN_Error::report("CKT_Building::member_read_rebars", __LINE__, "NGS");
        return;
    }
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        for (CKT_Beam* beam : story->get_Beams().get_list()) beam->read_rebars();
        for (CKT_Column* column : story->get_Columns().get_list()) {
            column->read_rebars();
            column->init_rebars();
        }
    }
}

namespace {

// What a member had before the reading: everything a reading sets (the
// beams' zone counts and the status text come with their stations).
struct Kept {
    CKT_Member_Line* member;
    std::vector<double> locs;
    std::vector<CVORN_Force> forces;
    std::array<int, 4> flags;
    std::array<unsigned char, 6> zones;
    CString status;
};

// The reader of the first force file's class, found once for all members.
enum class Reader { none, qubex, etabs6, etabs8 };

Reader reader_of(const CKT_ForceFile& first) {
    if (first.IsKindOf(CRuntimeClass::FromName("CKT_ForceFile_QUBEX"))) return Reader::qubex;
    if (first.IsKindOf(CRuntimeClass::FromName("CKT_ForceFile_ETABS6"))) return Reader::etabs6;
    if (first.IsKindOf(CRuntimeClass::FromName("CKT_ForceFile_ETABS8"))) return Reader::etabs8;
    return Reader::none;
}

// Reads one member from every force file with the reader; the reader's text
// (thrown or passed back) goes to text.
int read_member(CKT_Member_Line& m, std::vector<CKT_ForceFile*>& files, Reader reader, CString& text) {
    m.get_Loc_array()->clear();
    m.get_basic_forces().clear();
    const bool qubex = reader == Reader::qubex;
    const bool etabs6 = reader == Reader::etabs6;
    const bool etabs8 = reader == Reader::etabs8;
    for (size_t i = 0; i < files.size(); ++i) {
        long loads = 0;
        CString message;
        int ok = 0;
        try {
            if (qubex)
                ok = m.Read_QUBEX_Forces(static_cast<long>(i), loads, message);
            else if (etabs6)
                ok = m.Read_Etabs6_Forces(static_cast<long>(i), loads, message);
            else if (etabs8)
                ok = m.Read_Etabs8_Forces(static_cast<long>(i), loads, message);
            else
                message = "no reader for this force file";
        } catch (const CString& thrown) {
            message = thrown;
            ok = 0;
        }
        if (!ok || loads != files[i]->get_basic_load_count()) {
            if (ok) message.AppendFormat("NG: %ld of %ld basic loads read", loads, files[i]->get_basic_load_count());
            text = message.IsEmpty() ? CString("the forces cannot be read") : message;
            m.get_Loc_array()->clear();
            m.get_basic_forces().clear();
            return 0;
        }
    }
    return 1;
}

// Below this many members one thread reads them all.
constexpr size_t FEW_MEMBERS = 256;
// The fewest members a thread takes at a time. A thread takes neighbours,
// whose reads follow one another in the file; only the first of a block
// looks its keys up in a section's hash index (built the first time, under
// a lock), so the blocks are few: about two a thread.
constexpr size_t FEWEST_A_BLOCK = 32;

// Reads every member (one result slot each: 1 read, or 0 with its text, or
// an exception that is not the reader's) on threads; S3D readers only, the
// others read through file positions they share.
struct Slot {
    int ok = 0;
    CString text;
    std::exception_ptr error;
    vorn::HeldCallList asked;  // reports and message boxes of a read on a thread, made in member order
};

void read_members(const std::vector<std::pair<CKT_Floor*, CKT_Member_Line*>>& readers,
                  std::vector<CKT_ForceFile*>& files, Reader reader, std::vector<Slot>& slots) {
    slots.assign(readers.size(), Slot{});
    const size_t threads = reader == Reader::qubex ? vorn::forces::reading_threads(readers.size()) : 1;
    auto read = [&](size_t i) {
        Slot& slot = slots[i];
        try {
            slot.ok = read_member(*readers[i].second, files, reader, slot.text);
        } catch (...) {
            slot.error = std::current_exception();
        }
    };
    if (threads <= 1) {
        for (size_t i = 0; i < readers.size(); ++i) read(i);
        return;
    }
    // What a reading looks up lazily is made before the threads start.
    CVORN_DesignCtl_BeamRC::get();
    const size_t block = std::max(FEWEST_A_BLOCK, (readers.size() + 2 * threads - 1) / (2 * threads));
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (;;) {
            const size_t from = next.fetch_add(block);
            if (from >= readers.size()) return;
            const size_t to = std::min(readers.size(), from + block);
            for (size_t i = from; i < to; ++i) vorn::run_holding(slots[i].asked, [&] { read(i); });
        }
    };
    // Each member's messages are held in its own slot (the pool's lists stay
    // empty) and shown in member order.
    vorn::on_threads(threads, [&](size_t) { work(); });
    for (Slot& slot : slots) vorn::run_held(slot.asked);
}

}  // namespace

size_t vorn::forces::reading_threads(size_t members) { return vorn::reading_threads(members, FEW_MEMBERS); }

int member_read_forces_swap(CKT_Model& building, std::vector<CKT_ForceFile*> files, CString& report,
                                          const std::function<void()>& then) {
    CKT_Database_Channel* channel = building.get_database_channel();
    if (files.empty()) {
        report = "NG: no force file to read";
        return 0;
    }
    std::vector<Kept> kept;
    std::vector<std::pair<CKT_Floor*, CKT_Member_Line*>> readers;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        auto keep = [&](CKT_Member_Line* m) {
            Kept k{m, std::move(*m->get_Loc_array()), std::move(m->get_basic_forces()), {}, {}, m->get_status_text()};
            for (int f = 0; f < 4; ++f) k.flags[static_cast<size_t>(f)] = m->get_Rebar_Status(static_cast<CKT_Member_Line::RebarStatus>(f));
            for (long z = 0; z < 6; ++z) k.zones[static_cast<size_t>(z)] = m->get_zone_count(z / 3, z % 3);
            m->get_Loc_array()->clear();
            m->get_basic_forces().clear();
            kept.push_back(std::move(k));
        };
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            keep(beam);
            readers.emplace_back(story, beam);
        }
        for (CKT_Column* column : story->get_Columns().get_list()) {
            keep(column);
            readers.emplace_back(story, column);
        }
        for (CKT_Brace* brace : story->get_Braces().get_list()) keep(brace);
    }
    std::vector<CKT_ForceFile*> old_files;
    old_files.swap(channel->get_forcefile_array());
    const int old_ready = channel->mb_Rebar_Ready;
    for (CKT_ForceFile* f : files) channel->add_forcefile(f);
    // The engineer's combination switches and the seismic types the files
    // replaced knew stay with the loads of the same names.
    for (size_t k = 0; k < files.size() && k < old_files.size(); ++k) files[k]->keep_choices_of(*old_files[k]);

    long failed = 0;
    report.Empty();
    const Reader reader = reader_of(*files.front());
    // The members read side by side, each into its own records; their
    // results are taken in member order.
    std::vector<Slot> slots;
    read_members(readers, files, reader, slots);
    for (size_t i = 0; i < readers.size(); ++i) {
        if (slots[i].error) std::rethrow_exception(slots[i].error);
        if (slots[i].ok) continue;
        ++failed;
        report.AppendFormat("%s %s: %s\n", readers[i].first->get_name().GetString(),
                            readers[i].second->get_name().GetString(), slots[i].text.GetString());
    }
    if (!failed && then) {
        try {
            then();
        } catch (const CString& thrown) {
            report = thrown;
            failed = 1;
        }
    }
    if (failed) {
        channel->get_forcefile_array().clear();
        for (CKT_ForceFile* f : files) {
            f->close_files();
            delete f;
        }
        for (CKT_ForceFile* f : old_files) channel->add_forcefile(f);
        channel->mb_Rebar_Ready = old_ready;
        for (Kept& k : kept) {
            *k.member->get_Loc_array() = std::move(k.locs);
            k.member->get_basic_forces() = std::move(k.forces);
            for (int f = 0; f < 4; ++f)
                k.member->set_Rebar_Status(static_cast<CKT_Member_Line::RebarStatus>(f), k.flags[static_cast<size_t>(f)]);
            for (long set = 0; set < 2; ++set)
                k.member->set_zone_counts(set, k.zones[static_cast<size_t>(set * 3)], k.zones[static_cast<size_t>(set * 3 + 1)],
                                          k.zones[static_cast<size_t>(set * 3 + 2)]);
            k.member->set_status_text(k.status);
        }
        return 0;
    }
    for (CKT_ForceFile* f : old_files) {
        f->close_files();
        delete f;
    }
    return 1;
}
