// The in-memory snapshot of the record part.
#include <cstdint>

#include "CAttribute.h"
#include "CRecord.h"
#include "record_bytes.h"

// Layout: attribute block length (uint32, 0 without attribute) and block,
// name, code, flags, marks, display byte, tree node type, own-node flag.
long CRecord::write_byte(std::vector<unsigned char>& out) {
    using record_bytes::put;
    std::vector<unsigned char> attribute;
    if (mp_Attribute) mp_Attribute->write_byte(attribute);
    long n = put(out, static_cast<uint32_t>(attribute.size()));
    out.insert(out.end(), attribute.begin(), attribute.end());
    n += static_cast<long>(attribute.size());
    n += put(out, mo_Name);
    n += put(out, ml_Code);
    n += put(out, mu_Flags);
    n += put(out, mu_Marks);
    n += put(out, mu_Display);
    n += put(out, ml_TreeNodeType);
    n += put(out, mb_OwnNode);
    return n;
}

long CRecord::read_byte(const unsigned char* data) {
    using record_bytes::get;
    uint32_t attribute_size = 0;
    long n = get(data, attribute_size);
    // An attribute swapped out since the snapshot (highlight) leaves its bytes
    // unread; the length lets the rest be found all the same.
    if (mp_Attribute && attribute_size > 0) mp_Attribute->read_byte(data + n);
    n += static_cast<long>(attribute_size);
    n += get(data + n, mo_Name);
    n += get(data + n, ml_Code);
    n += get(data + n, mu_Flags);
    n += get(data + n, mu_Marks);
    n += get(data + n, mu_Display);
    n += get(data + n, ml_TreeNodeType);
    n += get(data + n, mb_OwnNode);
    return n;
}
