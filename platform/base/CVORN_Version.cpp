#include "CVORN_Version.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Parses "a.b.c.d" (or with commas) into parts; false when it is not a version.
bool parse_version(const char* text, long parts[4]) {
    if (!text) return false;
    const char* p = text;
    int count = 0;
    for (;;) {
        while (is_blank(*p)) ++p;
        if (*p < '0' || *p > '9') return false;
        long value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            if (value > 2147483647L) return false;
            ++p;
        }
        if (count == 4) return false;
        parts[count++] = value;
        while (is_blank(*p)) ++p;
        if (*p == '\0') break;
        if (*p != '.' && *p != ',') return false;
        ++p;
    }
    for (int i = count; i < 4; ++i) parts[i] = 0;
    return true;
}

struct VersionRegistry {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, std::string> texts;
};

VersionRegistry& registry() {
    static VersionRegistry r;
    return r;
}

}  // namespace

int CVORN_Version::init(const char* text) {
    long parts[4];
    if (!parse_version(text, parts)) {
        set(0, 0, 0, 0);
        mb_Valid = 0;
        return 0;
    }
    set(parts[0], parts[1], parts[2], parts[3]);
    return 1;
}

void CVORN_Version::set(long a, long b, long c, long d) {
    ml_Parts[0] = a;
    ml_Parts[1] = b;
    ml_Parts[2] = c;
    ml_Parts[3] = d;
    mb_Valid = 1;
}

int CVORN_Version::GetVersionInfo(const char* module, const char* key) {
    return init(_x_vorn_GetVersionInfo(module, key));
}

int CVORN_Version::compare(long a, long b, long c, long d) const {
    const long other[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        if (ml_Parts[i] < other[i]) return -1;
        if (ml_Parts[i] > other[i]) return 1;
    }
    return 0;
}

int CVORN_Version::compare(const CVORN_Version& o) const {
    return compare(o.ml_Parts[0], o.ml_Parts[1], o.ml_Parts[2], o.ml_Parts[3]);
}

CString CVORN_Version::inq_text() const {
    CString s;
    s.Format("%ld.%ld.%ld.%ld", ml_Parts[0], ml_Parts[1], ml_Parts[2], ml_Parts[3]);
    return s;
}

void vorn_set_version_info(const char* module, const char* key, const char* value) {
    VersionRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.texts[{module ? module : "", key ? key : ""}] = value ? value : "";
}

CString _x_vorn_GetVersionInfo(const char* module, const char* key) {
    VersionRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.texts.find({module ? module : "", key ? key : ""});
    return it == r.texts.end() ? CString() : CString(it->second);
}

int _x_vorn_check_file_version(const char* module, const char* version_text, CString& message) {
    const char* name = module ? module : "";
    CVORN_Version file;
    if (!file.init(version_text)) {
        message.Format("NG: 檔案版本\"%s\"無法辨識", version_text ? version_text : "");
        return 0;
    }
    CVORN_Version own;
    if (!own.GetVersionInfo(module, "FileVersion")) {
        message.Format("NG: 模組%s沒有版本資料, 無法讀取版本%s之檔案", name, file.inq_text().GetString());
        return 0;
    }
    if (file > own) {
        message.Format("NG: 檔案版本%s比模組%s之版本%s新, 請更新程式", file.inq_text().GetString(), name,
                       own.inq_text().GetString());
        return 0;
    }
    return 1;
}
