#pragma once
// Bodies of CRecords: the list, the name index, ownership, archive and
// snapshot. Included by CRecords.h.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "CArchive.h"
#include "CAttribute_Records.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "MKT_RangeUVW.h"
#include "std_algorithm.h"

template <class T>
CRecords<T>::CRecords() {
    static_assert(std::is_base_of_v<CRecord, element_type>, "a collection holds records");
    auto* attribute = make_attribute<CAttribute_Records>();
    attribute->set_mmName_Required(0);
    attribute->set_mmRepeat_Allowed(1);
    set_TreeNodeType(TREENODE_EXPANDED1 | TREENODE_CONTAINER);
}

template <class T>
CRecords<T>::~CRecords() {
    CRecords<T>::empty();
    for (auto it = mo_Refused.rbegin(); it != mo_Refused.rend(); ++it) delete *it;
    set_attribute(nullptr);
}

template <class T>
CRecords<T>& CRecords<T>::operator=(const CRecords& other) {
    CRecord::operator=(other);
    if (this != &other) {
        mo_Record_List = other.mo_Record_List;
        mo_Name_Index = other.mo_Name_Index;
    }
    return *this;
}

template <class T>
int CRecords<T>::add_record(T record) {
    if (!record) return 0;
    if (!record->IsKindOf(RUNTIME_CLASS(CRecord))) {
        CVORN_Diagnostics::sink().report("CRecords::add_record", CVORN_Diagnostics::kError);
        return 0;
    }
    if (!accept_name(record)) return 0;
    // Every item has the list as its father, so only a record whose father
    // is this list can be an item already: the list is searched for those
    // alone, and adding stays constant-time.
    if (record->get_father() == this &&
        std::find(mo_Record_List.begin(), mo_Record_List.end(), record) != mo_Record_List.end()) {
        CString message = "NG: try to add a repeated object\n";
        message.AppendFormat("name= %s\n", record->get_name().GetString());
        message.AppendFormat("object= %s\n", record->GetRuntimeClass()->m_lpszClassName);
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    mo_Record_List.push_back(record);
    record->set_father(this);
    if (get_father()) TreeNode_maintain_node(record);
    return 1;
}

template <class T>
int CRecords<T>::ins_record(long index, T record) {
    if (!record) return 0;
    if (!record->IsKindOf(RUNTIME_CLASS(CRecord))) {
        CVORN_Diagnostics::sink().report("CRecords::add_record", CVORN_Diagnostics::kError);
        return 0;
    }
    // A negative index, taken as an unsigned count, is beyond the end.
    if (static_cast<unsigned long>(index) >= mo_Record_List.size()) return add_record(record);
    if (!accept_name(record)) return 0;
    mo_Record_List.insert(mo_Record_List.begin() + index, record);
    record->set_father(this);
    if (get_father()) TreeNode_maintain_node(record);
    return 1;
}

template <class T>
int CRecords<T>::check_name(CRecord* record) {
    T item = dynamic_cast<T>(record);
    if (!item) return 0;
    return accept_name(item);
}

template <class T>
int CRecords<T>::accept_name(T item) {
    CRecord* record = item;
    // The collection's own attribute class is the one met in practice: it
    // is recognised without the cost of a cast through the hierarchy.
    const CAttribute* own = get_attribute();
    const auto* attribute = own && typeid(*own) == typeid(CAttribute_Records)
                                ? static_cast<const CAttribute_Records*>(own)
                                : dynamic_cast<const CAttribute_Records*>(own);
    const bool name_required = attribute && attribute->get_mmName_Required();
    const bool repeat_allowed = !attribute || attribute->get_mmRepeat_Allowed();
    const CString& name = record->get_name();

    if (name_required && name.IsEmpty()) {
        CString message = "NG: name is empty\n";
        message.AppendFormat("father= %s\n", get_father() ? get_father()->GetRuntimeClass()->m_lpszClassName : "NULL");
        message.AppendFormat("object= %s", record->GetRuntimeClass()->m_lpszClassName);
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    if (!name.IsEmpty() && !repeat_allowed && mo_Name_Index.contains(name.view())) {
        CString message;
        message.Format("NG: repeated name= %s", name.GetString());
        message +=
            "\n to allow repeated name, do below: \t\nCRecords <CMyClass *> *pRecords = ...\t\n"
            "CAttribute_Records *pAttr = (CAttribute_Records *)pRecords->get_attribute();\t\n"
            "pAttr->set_mmRepeat_Allowed(1)";
        CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
        return 0;
    }
    mo_Name_Index.assign(name, item);
    return 1;
}

template <class T>
T CRecords<T>::search_name(const char* name) const {
    return mo_Name_Index.find(name ? std::string_view(name) : std::string_view());
}

template <class T>
int CRecords<T>::rem_records() {
    for (T item : mo_Record_List) {
        item->TreeNode_delete_this();
        item->set_father(nullptr);
    }
    mo_Record_List.clear();
    mo_Name_Index.clear();
    return 1;
}

template <class T>
int CRecords<T>::del_all_records() {
    const int count = static_cast<int>(mo_Record_List.size());
    // What links to the items is let go of once, after the last.
    CRecord::deletion_batch batch;
    for (size_t i = mo_Record_List.size(); i-- > 0;) {
        // A deletion may take other items with it (through notifications).
        if (i >= mo_Record_List.size()) continue;
        CRecord::del_record(mo_Record_List[i]);
    }
    if (get_father() && get_father()->TreeNode_inq_item()) get_father()->node_draw_name(nullptr);
    return count;
}

template <class T>
int CRecords<T>::rem_name_index(CRecord* record) {
    if (!record) return 0;
    return mo_Name_Index.erase(record->get_name().view()) ? 1 : 0;
}

template <class T>
long CRecords<T>::del_records_by_visible(int visible) {
    long deleted = 0;
    for (size_t i = mo_Record_List.size(); i-- > 0;) {
        if (i >= mo_Record_List.size()) continue;
        T item = mo_Record_List[i];
        if (item->is_visible() == visible && CRecord::del_record(item)) ++deleted;
    }
    return deleted;
}

template <class T>
void CRecords<T>::toggle_records_visible() {
    if (mo_Record_List.empty()) return;
    for (size_t i = mo_Record_List.size(); i-- > 0;) {
        T item = mo_Record_List[i];
        if (item->TreeNode_get_mmOwnNode()) item->set_visible(!item->is_visible(), 1);
    }
    node_draw_name(nullptr);
    redraw_window();
}

template <class T>
const CRuntimeClass* CRecords<T>::GetStoredClass() const {
    if constexpr (std::is_same_v<T, CRecord*>)
        return record_list_stored_class();
    else
        return nullptr;
}

template <class T>
void CRecords<T>::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    // A list keeps its records as items, never as children: a file that
    // gives it children is damaged. They go now, while the records around
    // the list are whole, since a member tells its joints when it goes.
    if (ar.IsLoading() && !get_children().empty()) {
        delete_children();
        throw CString("NG: a list holds records beside its items");
    }
    if (ar.IsStoring()) {
        const auto stored = std::count_if(mo_Record_List.begin(), mo_Record_List.end(),
                                          [](T item) { return CRecord::is_storable(item); });
        if (stored > 0x7FFFFFFF) throw CString("NG: too many records to store");
        ar << static_cast<int32_t>(stored);
        for (T item : mo_Record_List) {
            if (CRecord::is_storable(item))
                ar.WriteObject(item);
            else
                CRecord::report_left_out(item);
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: negative record count");
    // Every object takes at least its two-byte tag.
    ar.check_count(static_cast<ULONGLONG>(count), 2, "records");
    for (int32_t i = 0; i < count; ++i) {
        // Only new objects of the item class: anything else fails the read.
        CObject* obj = ar.ReadOwnedObject(RUNTIME_CLASS(std::remove_pointer_t<T>));
        if (!obj) continue;
        T item = static_cast<T>(obj);
        if (!add_record(item)) keep_refused(item);
    }
}

// A refused record that nobody holds is kept until the collection goes: the
// archive and the pointer table may still name it, so it cannot be deleted
// now. Anything else (an item already listed, a record held elsewhere) is
// left to its holder.
template <class T>
void CRecords<T>::keep_refused(CObject* obj) {
    auto* record = dynamic_cast<CRecord*>(obj);
    if (!record || record->get_father()) return;
    if (std::find(mo_Record_List.begin(), mo_Record_List.end(), record) != mo_Record_List.end()) return;
    if (std::find(mo_Refused.begin(), mo_Refused.end(), record) != mo_Refused.end()) return;
    mo_Refused.push_back(record);
}

template <class T>
int CRecords<T>::ren_child(CRecord* child) {
    // The first entry in name order that points at the child goes.
    if (!mo_Name_Index.erase_first_of(child)) return 0;
    check_name(child);
    return 1;
}

template <class T>
int CRecords<T>::del_child(CRecord* child) {
    if (!child) return 0;
    if (std::find(mo_Record_List.begin(), mo_Record_List.end(), child) == mo_Record_List.end()) {
        CVORN_Error::report("CRecords::del_child", __LINE__, "NGS: not an item of this collection");
        return 0;
    }
    child->empty();
    rem_record(child);
    delete child;
    return 1;
}

template <class T>
long CRecords<T>::release_links(const gone_records& gone) {
    long dropped = CRecord::release_links(gone);
    std::vector<CRecord*> gone_items, dead;
    for (T item : mo_Record_List) {
        if (is_gone(gone, item))
            gone_items.push_back(item);
        else if (item->refers_to_gone(gone))
            dead.push_back(item);
    }
    for (CRecord* item : gone_items) {
        // Freed already: only the list's own entries go, nothing is asked
        // of the record.
        mo_Record_List.erase(std::find(mo_Record_List.begin(), mo_Record_List.end(), item));
        mo_Name_Index.erase_first_of(item);
        ++dropped;
    }
    for (CRecord* item : dead) dropped += del_child(item);
    return dropped;
}

template <class T>
int CRecords<T>::rem_record(CRecord* child) {
    if (!child) return 1;
    child->TreeNode_delete_this();
    auto it = std::find(mo_Record_List.begin(), mo_Record_List.end(), child);
    if (it == mo_Record_List.end()) return 1;
    mo_Record_List.erase(it);
    rem_name_index(child);
    child->set_father(nullptr);
    return 1;
}

template <class T>
int CRecords<T>::is_visible() {
    if (get_Visible_Check_by_Father() && get_father() && !get_father()->is_visible_MyChild(this)) return 0;
    if (CRecord::mb_IgnoreVisible) return 1;
    if (get_Visible_Check_By_Child() && !mo_Record_List.empty() && !mo_Record_List.front()->is_visible_MyFather(this))
        return 0;
    return get_mmVisible();
}

template <class T>
long CRecords<T>::_$get_fieldid(CRecord* r) {
    auto it = std::find(mo_Record_List.begin(), mo_Record_List.end(), r);
    return it == mo_Record_List.end() ? -1 : static_cast<long>(it - mo_Record_List.begin());
}

template <class T>
int CRecords<T>::copy_import(CRecord* source, CRecord* context) {
    if (!source || !source->is_CRecords()) {
        CVORN_Error::report("CRecords::copy_import", __LINE__, "NGS: the source is not a collection");
        return 0;
    }
    if (source == this) return 1;
    empty();
    const long n = source->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* item = source->get_field(i);
        if (!item) continue;
        CRecord* copy = nullptr;
        if (item->is_CRecords()) {
            auto* nested = new CRecords<T>;
            nested->copy_import(item, context);
            copy = nested;
        } else {
            copy = item->duplicate_import(context);
        }
        // In a typed collection only copies of the element class fit.
        T typed = dynamic_cast<T>(copy);
        if (!typed || !add_record(typed)) delete copy;
    }
    return 1;
}

template <class T>
void CRecords<T>::empty() {
    while (!mo_Record_List.empty()) {
        T last = mo_Record_List.back();
        last->TreeNode_delete_this();
        mo_Record_List.pop_back();
        delete last;
    }
    mo_Name_Index.clear();
}

template <class T>
int CRecords<T>::disp_record() {
    if (!is_visible()) return 1;
    for (T item : mo_Record_List) item->disp_record();
    return 1;
}

template <class T>
int CRecords<T>::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    for (T item : mo_Record_List) item->transform(plane, offset);
    return 1;
}

template <class T>
int CRecords<T>::mirror(MKT_ReferencePlane& plane) {
    for (T item : mo_Record_List) item->mirror(plane);
    return 1;
}

template <class T>
int CRecords<T>::inq_bounding_box(MKT_RangeUVW& box) {
    MKT_RangeUVW all;
    bool any = false;
    for (T item : mo_Record_List) {
        MKT_RangeUVW one;
        if (!item->inq_bounding_box(one)) continue;
        all.add(one);
        any = true;
    }
    if (!any) return 0;
    box = all;
    return 1;
}

template <class T>
int CRecords<T>::get_RBD_files(std::vector<CString>& files) {
    files.clear();
    CString name;
    name.Format("CRecords_%s.ini", element_class()->m_lpszClassName);
    files.push_back(name);
    return 1;
}

// Snapshot layout: attribute block length (uint32) and block, the count (long
// as held in memory), one serial (8 bytes) per item, then per item its block
// length (uint64) and block. Items go by serial rather than by address, so a
// record deleted since the snapshot is recognised instead of being touched.
template <class T>
long CRecords<T>::write_byte(std::vector<unsigned char>& out) {
    const size_t start = out.size();
    auto put = [&out](const auto& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        out.insert(out.end(), p, p + sizeof(value));
    };
    std::vector<unsigned char> block;
    if (get_attribute()) get_attribute()->write_byte(block);
    put(static_cast<uint32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    put(static_cast<long>(mo_Record_List.size()));
    for (T item : mo_Record_List) put(item->get_serial());
    for (T item : mo_Record_List) {
        block.clear();
        item->write_byte(block);
        put(static_cast<uint64_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    return static_cast<long>(out.size() - start);
}

template <class T>
long CRecords<T>::read_byte(const unsigned char* data) {
    size_t pos = 0;
    auto get = [data, &pos](auto& value) {
        std::memcpy(&value, data + pos, sizeof(value));
        pos += sizeof(value);
    };
    uint32_t attribute_size = 0;
    get(attribute_size);
    if (get_attribute() && attribute_size > 0) get_attribute()->read_byte(data + pos);
    pos += attribute_size;
    long count = 0;
    get(count);
    std::vector<ULONGLONG> serials(static_cast<size_t>(count));
    for (ULONGLONG& serial : serials) get(serial);

    std::vector<T> restored;
    restored.reserve(serials.size());
    for (ULONGLONG serial : serials) {
        uint64_t block_size = 0;
        get(block_size);
        T item = dynamic_cast<T>(CRecord::find_live(serial));
        if (item) {
            item->read_byte(data + pos);
            restored.push_back(item);
        } else {
            CVORN_Error::report("CRecords::read_byte", __LINE__, "NGS: a record of the snapshot no longer exists");
        }
        pos += block_size;
    }

    for (T item : mo_Record_List) {
        if (std::find(restored.begin(), restored.end(), item) != restored.end()) continue;
        item->TreeNode_delete_this();
        if (item->get_father() == this) item->set_father(nullptr);
    }
    mo_Record_List = std::move(restored);
    mo_Name_Index.clear();
    for (T item : mo_Record_List) {
        item->set_father(this);
        mo_Name_Index.assign(item->get_name(), item);
    }
    return static_cast<long>(pos);
}
