#include "CRecord.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_RECORD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_RECORD_ASAN 1
#endif
#ifdef VORN_RECORD_ASAN
#include <sanitizer/asan_interface.h>
#define VORN_POISON_MEMORY(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VORN_UNPOISON_MEMORY(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VORN_POISON_MEMORY(p, n) ((void)(p), (void)(n))
#define VORN_UNPOISON_MEMORY(p, n) ((void)(p), (void)(n))
#endif

#include "CArchive.h"
#include "CAttribute.h"
#include "CRecordTreeView.h"
#include "CVORN_DLGx.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_ReadContext.h"
#include "CVORN_XAR.h"

IMPLEMENT_SERIAL(CRecord, CObject, 0)

namespace {

// Dialog rows that choose among records show the records' names.
const bool kRecordRowsNamed = [] {
    CVORN_DLGx::set_record_namer([](const CObject* o) {
        const auto* record = dynamic_cast<const CRecord*>(o);
        return record ? record->get_name() : CString(o->GetRuntimeClass()->m_lpszClassName);
    });
    return true;
}();

}  // namespace

int CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = 1;
CRecord* CRecord::mpFocus_Input = nullptr;

namespace {

// Records alive by serial: snapshots name records by serial and look them up
// here before touching them. Records are made and deleted on the GUI thread
// and on the workers of a long computation, hence the lock.
//
// The serials live in pages of consecutive serials, each page a small array
// found by its first serial. Records made one after another share a page, so
// making and deleting them touches a line or two that is already in cache,
// where a node per record meant touching its neighbours' nodes as well. The
// page of the last lookup is kept at hand; a page goes with its last record.
class LiveRecords {
public:
    std::mutex mutex;

    void add(ULONGLONG serial, CRecord* record) {
        const ULONGLONG key = serial / kPageSlots;
        LivePage* page = page_of(key);
        if (!page) {
            page = new LivePage;
            pages_.emplace(key, page);
            last_key_ = key;
            last_ = page;
        }
        CRecord*& slot = page->slot[serial % kPageSlots];
        if (!slot) ++page->used;
        slot = record;
    }

    void remove(ULONGLONG serial) {
        const ULONGLONG key = serial / kPageSlots;
        LivePage* page = page_of(key);
        if (!page) return;
        CRecord*& slot = page->slot[serial % kPageSlots];
        if (!slot) return;
        slot = nullptr;
        if (--page->used != 0) return;
        pages_.erase(key);
        if (last_ == page) {
            last_ = nullptr;
            last_key_ = kNoKey;
        }
        delete page;
    }

    CRecord* find(ULONGLONG serial) {
        LivePage* page = page_of(serial / kPageSlots);
        return page ? page->slot[serial % kPageSlots] : nullptr;
    }

private:
    static constexpr ULONGLONG kPageSlots = 32;
    static constexpr ULONGLONG kNoKey = ~ULONGLONG{0};

    struct LivePage {
        CRecord* slot[kPageSlots] = {};
        unsigned used = 0;
    };

    LivePage* page_of(ULONGLONG key) {
        if (key == last_key_) return last_;
        auto it = pages_.find(key);
        if (it == pages_.end()) return nullptr;
        last_key_ = key;
        last_ = it->second;
        return last_;
    }

    std::unordered_map<ULONGLONG, LivePage*> pages_;
    ULONGLONG last_key_ = kNoKey;
    LivePage* last_ = nullptr;
};

LiveRecords& live_records() {
    static LiveRecords* live = new LiveRecords;  // outlives records deleted at exit
    return *live;
}

std::atomic<ULONGLONG> g_next_serial{1};

constexpr int32_t kRecordVersion = 1;

}  // namespace

CRecord::CRecord() : mu_Serial(g_next_serial.fetch_add(1)) {
    static_assert(sizeof(CAttribute) <= kAttributeRoom);
    mp_OwnAttribute = ::new (static_cast<void*>(mo_AttributeRoom)) CAttribute;
    mp_Attribute = mp_OwnAttribute;
    LiveRecords& live = live_records();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.add(mu_Serial, this);
}

CRecord::~CRecord() {
    {
        LiveRecords& live = live_records();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.remove(mu_Serial);
    }
    if (mpFocus_Input == this) mpFocus_Input = nullptr;
    CRecordTreeView::get().delete_node(this);
    delete_children();
    for (auto it = mo_Fields.rbegin(); it != mo_Fields.rend(); ++it)
        if (it->owned) delete it->record;
    mo_Fields.clear();
    if (mp_Attribute != mp_OwnAttribute) delete mp_Attribute;
    mp_Attribute = nullptr;
    mp_OwnAttribute->~CAttribute();
}

void CRecord::delete_children() {
    // Owned records go last first, as they were added; each is out of the
    // list before it goes, so nothing it tells on going finds it there.
    while (!mo_Children.empty()) {
        CRecord* child = mo_Children.back();
        mo_Children.pop_back();
        delete child;
    }
}

CRecord& CRecord::operator=(const CRecord& other) {
    if (this == &other) return *this;
    mo_Name = other.mo_Name;
    ml_Code = other.ml_Code;
    mu_Flags = other.mu_Flags;
    mu_Marks = other.mu_Marks;
    mu_Display = other.mu_Display;
    ml_TreeNodeType = other.ml_TreeNodeType;
    mb_OwnNode = other.mb_OwnNode;
    ml_MenuChildShift = other.ml_MenuChildShift;
    return *this;
}

CRecord* CRecord::find_live(ULONGLONG serial) {
    LiveRecords& live = live_records();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.find(serial);
}

// ---- name -------------------------------------------------------------------

void CRecord::set_name(const char* name) { mo_Name = name ? name : ""; }

void CRecord::get_name_display(CString& out) { out = mo_Name; }

CString CRecord::who_am_I() { return mo_Name; }

CString CRecord::get_type_name() { return GetRuntimeClass()->m_lpszClassName; }

void CRecord::list_2_string(CString& out) {
    out.AppendFormat("class=%s;name=%s;\n", GetRuntimeClass()->m_lpszClassName, mo_Name.GetString());
}

// ---- father and ancestors ------------------------------------------------------

CRecord* CRecord::get_ancestor(const CRuntimeClass* cls) const {
    if (!cls) return nullptr;
    for (CRecord* r = mp_Father; r; r = r->mp_Father)
        if (r->IsKindOf(cls)) return r;
    return nullptr;
}

CRecord* CRecord::get_database() {
    CRecord* r = this;
    while (r->mp_Father) r = r->mp_Father;
    return r;
}

CString CRecord::get_filepath() { return mp_Father ? mp_Father->get_filepath() : CString(); }

// ---- fields -------------------------------------------------------------------

void CRecord::push_field_list(const std::vector<CRecord*>& records) {
    for (CRecord* r : records) {
        if (!r) break;
        mo_Fields.push_back({r, false});
    }
}

void CRecord::push_field2(CRecord* record) {
    if (record) mo_Fields.push_back({record, true});
}

int CRecord::replace_field(CRecord* was, CRecord* now) {
    auto it = std::find_if(mo_Fields.begin(), mo_Fields.end(), [was](const Field& f) { return f.record == was; });
    if (it == mo_Fields.end() || !now) return 0;
    it->record = now;
    return 1;
}

int CRecord::pop_field(CRecord* record) {
    auto it = std::find_if(mo_Fields.begin(), mo_Fields.end(), [record](const Field& f) { return f.record == record; });
    if (it == mo_Fields.end()) return 0;
    mo_Fields.erase(it);
    return 1;
}

long CRecord::get_fieldcount() { return 1 + static_cast<long>(mo_Fields.size() + mo_Children.size()); }

CRecord* CRecord::get_field(long i) {
    if (i == 0) return this;
    if (i < 0) return nullptr;
    size_t k = static_cast<size_t>(i - 1);
    if (k < mo_Fields.size()) return mo_Fields[k].record;
    k -= mo_Fields.size();
    return k < mo_Children.size() ? mo_Children[k] : nullptr;
}

CRecord* CRecord::get_field(const char* name) {
    const CString key(name);
    for (const Field& f : mo_Fields)
        if (f.record->get_name() == key) return f.record;
    for (CRecord* c : mo_Children)
        if (c->get_name() == key) return c;
    return nullptr;
}

long CRecord::_$get_fieldid(CRecord* r) {
    if (!r) return -1;
    if (r == this) return 0;
    for (size_t i = 0; i < mo_Fields.size(); ++i)
        if (mo_Fields[i].record == r) return static_cast<long>(i + 1);
    for (size_t i = 0; i < mo_Children.size(); ++i)
        if (mo_Children[i] == r) return static_cast<long>(1 + mo_Fields.size() + i);
    return -1;
}

long CRecord::get_fieldid() const {
    return mp_Father ? mp_Father->_$get_fieldid(const_cast<CRecord*>(this)) : -1;
}

CRecord* CRecord::get_prev() const {
    const long id = get_fieldid();
    if (id <= 0) return nullptr;
    CRecord* r = mp_Father->get_field(id - 1);
    return r == mp_Father ? nullptr : r;
}

CRecord* CRecord::get_next() const {
    const long id = get_fieldid();
    if (id < 0) return nullptr;
    CRecord* r = mp_Father->get_field(id + 1);
    return r == mp_Father ? nullptr : r;
}

// ---- children -----------------------------------------------------------------

int CRecord::add_record(CRecord* record) {
    if (!record || record == this || _$get_fieldid(record) >= 0) return 0;
    mo_Children.push_back(record);
    record->set_father(this);
    TreeNode_maintain_node(record);
    return 1;
}

int CRecord::ins_record(long index, CRecord* record) {
    if (index < 0 || static_cast<size_t>(index) >= mo_Children.size()) return add_record(record);
    if (!record || record == this || _$get_fieldid(record) >= 0) return 0;
    mo_Children.insert(mo_Children.begin() + index, record);
    record->set_father(this);
    TreeNode_maintain_node(record);
    return 1;
}

int CRecord::rem_record(CRecord* child) {
    if (!child) return 1;
    child->TreeNode_delete_this();
    auto it = std::find(mo_Children.begin(), mo_Children.end(), child);
    if (it != mo_Children.end()) {
        mo_Children.erase(it);
        child->set_father(nullptr);
        return 1;
    }
    auto f = std::find_if(mo_Fields.begin(), mo_Fields.end(),
                          [child](const Field& x) { return x.record == child && x.owned; });
    if (f != mo_Fields.end()) {
        mo_Fields.erase(f);
        child->set_father(nullptr);
    }
    return 1;
}

int CRecord::del_child(CRecord* child) {
    if (!child) return 0;
    const bool is_child = std::find(mo_Children.begin(), mo_Children.end(), child) != mo_Children.end();
    const bool is_owned_field = std::any_of(mo_Fields.begin(), mo_Fields.end(),
                                            [child](const Field& f) { return f.record == child && f.owned; });
    if (!is_child && !is_owned_field) {
        CVORN_Error::report("CRecord::del_child", __LINE__, "NGS: not a record this one owns");
        return 0;
    }
    child->empty();
    rem_record(child);
    delete child;
    return 1;
}

int CRecord::ren_child(CRecord*) { return 0; }

void CRecord::empty() {
    while (!mo_Children.empty()) {
        CRecord* last = mo_Children.back();
        last->TreeNode_delete_this();
        mo_Children.pop_back();
        delete last;
    }
}

int CRecord::is_empty() { return mo_Children.empty() ? 1 : 0; }

void CRecord::delete_detached(CRecord* r) {
    r->TreeNode_delete_this();
    delete r;
}

namespace {

// r and every record below it, each once, with its serial.
void records_below(CRecord* r, std::vector<std::pair<CRecord*, ULONGLONG>>& out) {
    std::unordered_set<CRecord*> seen;
    std::vector<CRecord*> open{r};
    while (!open.empty()) {
        CRecord* record = open.back();
        open.pop_back();
        if (!seen.insert(record).second) continue;
        out.emplace_back(record, record->get_serial());
        const long n = record->get_fieldcount();
        for (long i = 0; i < n; ++i)
            if (CRecord* f = record->get_field(i); f && f != record) open.push_back(f);
    }
}

// The deletions of the thread's open batches: per tree root, what went.
struct Pending_Release {
    int depth = 0;
    std::vector<std::pair<CRecord*, std::vector<const CRecord*>>> trees;
};
thread_local Pending_Release t_pending;
// The memory of the records deleted while a batch is open, freed when the
// last batch has let go of the links to them (plain pointers: a record
// deleted as the thread ends finds them still there).
thread_local int t_open_batches = 0;
thread_local std::vector<std::pair<void*, std::size_t>>* t_parked = nullptr;

void free_parked() {
    auto* parked = t_parked;
    t_parked = nullptr;
    if (!parked) return;
    for (const auto& [p, size] : *parked) {
        VORN_UNPOISON_MEMORY(p, size);
        ::operator delete(p);
    }
    delete parked;
}

}  // namespace

void CRecord::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (t_open_batches > 0) {
        if (!t_parked) t_parked = new std::vector<std::pair<void*, std::size_t>>;
        t_parked->emplace_back(p, size);
        // A read of it is still caught as a read of freed memory.
        VORN_POISON_MEMORY(p, size);
        return;
    }
    ::operator delete(p);
}

CRecord::deletion_batch::deletion_batch() {
    ++t_pending.depth;
    ++t_open_batches;
}

CRecord::deletion_batch::~deletion_batch() {
    --t_open_batches;
    if (--t_pending.depth > 0) return;
    auto trees = std::move(t_pending.trees);
    t_pending.trees.clear();
    gone_records all;
    for (auto& [root, gone] : trees) all.insert(all.end(), gone.begin(), gone.end());
    std::sort(all.begin(), all.end());
    // Records deleted while the links go (a list's references to gone
    // records) are freed at once: no address of all can be taken before the
    // walk ends, because those stay parked until after it.
    auto* parked = t_parked;
    t_parked = nullptr;
    for (auto& [root, gone] : trees) {
        // A root that went in the batch has nobody left to tell.
        if (is_gone(all, root)) continue;
        release_links_under(root, all);
    }
    t_parked = parked;
    free_parked();
}

bool CRecord::is_gone(const gone_records& gone, const void* r) {
    return r && std::binary_search(gone.begin(), gone.end(), static_cast<const CRecord*>(r));
}

int CRecord::del_record(CRecord* r) {
    if (!r) return 0;
    CRecord* root = r->get_database();
    // What may go with r: its fields and children, at any depth. Some of
    // them may be handed back elsewhere (a union's members go back to their
    // story): what went is what no longer lives afterwards.
    std::vector<std::pair<CRecord*, ULONGLONG>> below;
    if (root == r) {
        // A whole tree goes: nobody is left in it to tell.
        r->record_notify("System_PreDestory");
        CRecord* father = r->get_father();
        if (!father) {
            delete_detached(r);
            return 1;
        }
        return father->del_child(r);
    }
    records_below(r, below);
    // What the record takes with it as it goes (a drawn span lets go of its
    // beams' links to it, a group of its members' links) is let go of in the
    // same walk as the record itself: one walk of the tree a deletion, not
    // one for every record that went with it.
    deletion_batch batch;
    r->record_notify("System_PreDestory");
    CRecord* father = r->get_father();
    int deleted = 1;
    if (!father)
        delete_detached(r);
    else
        deleted = father->del_child(r);
    gone_records gone;
    for (const auto& [record, serial] : below)
        if (find_live(serial) != record) gone.push_back(record);
    if (gone.empty()) return deleted;
    auto tree = std::find_if(t_pending.trees.begin(), t_pending.trees.end(),
                             [root](const auto& t) { return t.first == root; });
    if (tree == t_pending.trees.end()) {
        t_pending.trees.emplace_back(root, std::move(gone));
    } else {
        tree->second.insert(tree->second.end(), gone.begin(), gone.end());
    }
    return deleted;
}

long CRecord::release_links(const gone_records& gone) {
    const size_t before = mo_Fields.size();
    mo_Fields.erase(std::remove_if(mo_Fields.begin(), mo_Fields.end(),
                                   [&gone](const Field& f) { return is_gone(gone, f.record); }),
                    mo_Fields.end());
    return static_cast<long>(before - mo_Fields.size());
}

long CRecord::release_links_under(CRecord* root, const gone_records& gone) {
    if (!root || is_gone(gone, root)) return 0;
    long dropped = 0;
    std::unordered_set<CRecord*> seen;
    std::vector<CRecord*> open{root};
    while (!open.empty()) {
        CRecord* record = open.back();
        open.pop_back();
        if (!seen.insert(record).second) continue;
        dropped += record->release_links(gone);
        const long n = record->get_fieldcount();
        for (long i = 0; i < n; ++i)
            if (CRecord* f = record->get_field(i); f && f != record && !is_gone(gone, f)) open.push_back(f);
    }
    return dropped;
}

// ---- copies -------------------------------------------------------------------

void CRecord::copy(CRecord* other) {
    if (!other || other == this) return;
    *this = *other;
    if (mp_Attribute && other->mp_Attribute) mp_Attribute->copy(*other->mp_Attribute);
}

CRecord* CRecord::duplicate() {
    CObject* obj = GetRuntimeClass()->CreateObject();
    auto* r = dynamic_cast<CRecord*>(obj);
    if (!r) {
        delete obj;
        return nullptr;
    }
    r->copy(this);
    return r;
}

CRecord* CRecord::duplicate_import(CRecord*) { return duplicate(); }

int CRecord::copy_import(CRecord* source, CRecord*) {
    if (!source) return 0;
    copy(source);
    return 1;
}

long CRecord::update() { return 1; }

long CRecord::profile_io(long) { return 1; }

CRecord* CRecord::broker_obj(const char* class_name) {
    const CRuntimeClass* cls = class_name ? CRuntimeClass::FromName(class_name) : nullptr;
    return cls && IsKindOf(cls) ? this : nullptr;
}

long CRecord::record_notify(const char*, void*, void*, CVORN_MenuItem*) { return 0; }

long CRecord::record_notify1(long, CRecord*) { return 0; }

// ---- visibility -----------------------------------------------------------------

int CRecord::is_visible() {
    if (get_Visible_Check_by_Father() && mp_Father && !mp_Father->is_visible_MyChild(this)) return 0;
    return is_visible_own();
}

int CRecord::is_visible_own() {
    if (mb_IgnoreVisible) return 1;
    if (get_Visible_Check_By_Child()) {
        CRecord* first = get_field(1);
        if (first && !first->is_visible_MyFather(this)) return 0;
    }
    return get_mmVisible();
}

int CRecord::is_visible_MyChild(CRecord*) { return is_visible(); }

// The father asks without the child asking it back, so a father that checks
// its first child and a child that checks its father do not go round.
int CRecord::is_visible_MyFather(CRecord*) { return is_visible_own(); }

void CRecord::set_visible(int flag, int with_children) {
    set_mmVisible(flag);
    if (!with_children) return;
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (f && f != this) f->set_visible(flag, 1);
    }
}

int CRecord::get_mmVisible() const { return mp_Attribute ? mp_Attribute->is_visible() : 1; }

void CRecord::set_mmVisible(int flag) {
    if (mp_Attribute) mp_Attribute->set_visible(flag);
}

// ---- marks ----------------------------------------------------------------------

void CRecord::mark_set(int which, int on) {
    if (which < 0 || which > 7) return;
    const BYTE bit = static_cast<BYTE>(1u << which);
    mu_Marks = static_cast<BYTE>(on ? (mu_Marks | bit) : (mu_Marks & ~bit));
}

int CRecord::mark_get(int which) const {
    if (which < 0 || which > 7) return 0;
    return (mu_Marks >> which) & 1;
}

// ---- attribute ------------------------------------------------------------------

void CRecord::set_attribute(CAttribute* attribute) {
    if (attribute == mp_Attribute) return;
    if (mp_Attribute != mp_OwnAttribute) delete mp_Attribute;
    mp_Attribute = attribute;
}

CAttribute* CRecord::swap_attribute(CAttribute* attribute) {
    CAttribute* old = mp_Attribute;
    mp_Attribute = attribute;
    return old;
}

void CRecord::set_color(float red, float green, float blue) {
    if (mp_Attribute) mp_Attribute->set_color(red, green, blue);
}

void CRecord::get_color(float& red, float& green, float& blue) const {
    red = mp_Attribute ? mp_Attribute->get_mfRed() : 1.0f;
    green = mp_Attribute ? mp_Attribute->get_mfGreen() : 1.0f;
    blue = mp_Attribute ? mp_Attribute->get_mfBlue() : 1.0f;
}

void CRecord::set_mmLinePattern(BYTE pattern) {
    if (mp_Attribute) mp_Attribute->set_mmLinePattern(pattern);
}

BYTE CRecord::get_mmLinePattern() const { return mp_Attribute ? mp_Attribute->get_mmLinePattern() : 0; }

void CRecord::set_mmLineWidth(BYTE width) {
    if (mp_Attribute) mp_Attribute->set_mmLineWidth(width);
}

BYTE CRecord::get_mmLineWidth() const { return mp_Attribute ? mp_Attribute->get_mmLineWidth() : 1; }

void CRecord::set_mmLayer(long layer) {
    if (mp_Attribute) mp_Attribute->set_mmLayer(layer);
}

long CRecord::get_mmLayer() const { return mp_Attribute ? mp_Attribute->get_mmLayer() : 0; }

int CRecord::set_attribute_descendant(CRecord*) { return 0; }

// ---- display ----------------------------------------------------------------------

int CRecord::disp_record() {
    if (!is_visible()) return 1;
    disp_ele();
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (f && f != this) f->disp_record();
    }
    return 1;
}

void CRecord::disp_ele() {}

// ---- archive -------------------------------------------------------------------------

namespace {
int g_serialize_file_type = 1;
}

int CRecord::Serialize_file_type(CArchive&) { return g_serialize_file_type; }

void CRecord::set_Serialize_file_type(int with_model_block) { g_serialize_file_type = with_model_block ? 1 : 0; }

const CVORN_Version& CRecord::FileVersioni(const CArchive& ar) { return CVORN_ReadContext::of(ar).mo_RecordVersion; }

void CRecord::XAR_clear() { CVORN_XAR::get().XAR_clear(); }

long CRecord::XAR_set_waiting_pointers() { return CVORN_XAR::get().XAR_set_waiting_pointers(); }

void CRecord::report_left_out(const CRecord* record) {
    CString message;
    message.Format("Warning: \"%s\" (%s) is not saved: records of its kind cannot be stored",
                   record->mo_Name.GetString(), record->GetRuntimeClass()->m_lpszClassName);
    CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kWarning);
}

void CRecord::Serialize(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        xar.write_ptr(ar, this);
        ar << mo_Name << static_cast<int32_t>(ml_Code) << static_cast<uint32_t>(mu_Flags) << mu_Marks << mu_Display
           << static_cast<int32_t>(ml_TreeNodeType) << static_cast<int32_t>(mb_OwnNode);
        ar.WriteObject(mp_Attribute);
        const auto stored = std::count_if(mo_Children.begin(), mo_Children.end(), is_storable);
        if (stored > 0x7FFFFFFF) throw CString("NG: too many records to store");
        ar << static_cast<int32_t>(stored);
        for (CRecord* c : mo_Children) {
            if (is_storable(c))
                ar.WriteObject(c);
            else
                report_left_out(c);
        }
        return;
    }

    int32_t version = 0;
    ar >> version;
    if (version < 1 || version > kRecordVersion) {
        CString message;
        message.Format("NG: record version %d is not known", static_cast<int>(version));
        throw message;
    }
    xar.add_object(xar.read_ptr(ar), this);
    int32_t code = 0, tree_type = 0, own_node = 1;
    uint32_t flags = 0;
    ar >> mo_Name >> code >> flags >> mu_Marks >> mu_Display >> tree_type >> own_node;
    ml_Code = code;
    mu_Flags = flags;
    ml_TreeNodeType = tree_type;
    mb_OwnNode = own_node ? 1 : 0;
    // A stored attribute replaces the one the record holds; one of the class
    // of the record's built-in attribute is read into it. A record stored
    // without one keeps its own.
    CObject* attribute = ar.ReadOwnedObject(RUNTIME_CLASS(CAttribute), mp_OwnAttribute);
    if (attribute) set_attribute(static_cast<CAttribute*>(attribute));

    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: negative record count");
    ar.check_count(static_cast<ULONGLONG>(count), 1, "records");
    try {
        for (int32_t i = 0; i < count; ++i) {
            auto* child = static_cast<CRecord*>(ar.ReadOwnedObject(RUNTIME_CLASS(CRecord)));
            // A new record always has a place here.
            if (child) add_record(child);
        }
    } catch (...) {
        // The children read so far go now, while the records around this
        // one are whole: a member tells its joints when it goes, and the
        // record reading them may be one of its parts.
        delete_children();
        throw;
    }
}

// ---- tree view -------------------------------------------------------------------------

void CRecord::TreeNode_maintain_node(CRecord* child) {
    if (!mbSync_Maintain_CTreeCtrlKT_Doc || !child) return;
    CRecordTreeView::get().maintain_node(this, child);
}

void CRecord::TreeNode_delete_this() { CRecordTreeView::get().delete_node(this); }

void CRecord::TreeNode_delete_children() { CRecordTreeView::get().delete_children(this); }

void CRecord::TreeNode_build_children() { CRecordTreeView::get().build_children(this); }

void CRecord::TreeNode_build_tree() { CRecordTreeView::get().build_tree(this); }

void CRecord::TreeNode_SetRedraw(int on) { CRecordTreeView::get().set_redraw(this, on); }

void CRecord::TreeNode_set_FirstVisible() { CRecordTreeView::get().set_first_visible(this); }

void* CRecord::TreeNode_inq_item() { return CRecordTreeView::get().inq_item(this); }

CRecord* CRecord::TreeNode_inq_nearest() {
    CRecordTreeView& view = CRecordTreeView::get();
    for (CRecord* r = this; r; r = r->mp_Father)
        if (view.inq_item(r)) return r;
    return this;
}

void CRecord::TreeNode_make_expand(long) {
    if (ml_TreeNodeType & TREENODE_COLLAPSED1)
        ml_TreeNodeType = (ml_TreeNodeType & ~TREENODE_COLLAPSED1) | TREENODE_EXPANDED1;
    else if (ml_TreeNodeType & TREENODE_COLLAPSED2)
        ml_TreeNodeType = (ml_TreeNodeType & ~TREENODE_COLLAPSED2) | TREENODE_EXPANDED2;
    TreeNode_build_children();
}

void CRecord::TreeNode_make_simple(long) {
    TreeNode_delete_children();
    if (ml_TreeNodeType & TREENODE_EXPANDED1)
        ml_TreeNodeType = (ml_TreeNodeType & ~TREENODE_EXPANDED1) | TREENODE_COLLAPSED1;
    else if (ml_TreeNodeType & TREENODE_EXPANDED2)
        ml_TreeNodeType = (ml_TreeNodeType & ~TREENODE_EXPANDED2) | TREENODE_COLLAPSED2;
}

void CRecord::TreeNode_sort1(int ascending) {
    if (mo_Children.empty()) return;
    if (ascending)
        std::sort(mo_Children.begin(), mo_Children.end(), CRecord_name_is_less);
    else
        std::sort(mo_Children.begin(), mo_Children.end(), CRecord_name_is_greater);
    TreeNode_delete_children();
    TreeNode_build_children();
}

void CRecord::node_draw_name(const char* text) {
    CRecordTreeView& view = CRecordTreeView::get();
    if (text) {
        view.draw_name(this, text);
        return;
    }
    if (!view.shows_name(this)) return;
    CString label;
    get_name_display(label);
    view.draw_name(this, label);
}

void CRecord::set_node_expand(int expand, int with_children) {
    CRecordTreeView::get().set_expand(this, expand, with_children);
}

void CRecord::set_node_focus() { CRecordTreeView::get().set_focus(this); }

void CRecord::redraw_window() { CRecordTreeView::get().redraw_window(this); }

void CRecord::get_bitmap_name(CString& out) { out = GetRuntimeClass()->m_lpszClassName; }

// The child's class name: asking the child itself could come back here, as a
// collection asks its father for its icon.
void CRecord::get_bitmap_name(CRecord* child, CString& out) {
    out = child ? child->GetRuntimeClass()->m_lpszClassName : "";
}

bool CRecord_name_is_less(const CRecord* a, const CRecord* b) { return a->get_name() < b->get_name(); }

bool CRecord_name_is_greater(const CRecord* a, const CRecord* b) { return a->get_name() > b->get_name(); }
