/*
 * Turns what was typed for an export into a base, an extension and a set of names, and decides
 * whether files already on disk may be overwritten. The two guards follow one scheme: the cases
 * that need no answer come first, then replace=no, and last a question through MessageService with
 * No as its default button. Both empty why on entry and fill it on each refusal, while
 * export_file_name reports its own refusal through refuse_command. Nothing is written here, so a
 * caller asks a guard before it writes.
 */
#include "export_files.h"

#include <filesystem>
#include <system_error>

#include "MessageService.h"

#include "ascii_text.h"
#include "typed_args.h"

namespace vorn {

const std::vector<CString>& export_file_choices() {
    static const std::vector<CString> list = {"共存一檔", "分存多檔"};
    return list;
}

CString file_name_last_part(const CString& name) {
    const std::string s = name.str();
    // Either separator cuts, so "a\b/plan.dxf" gives "plan.dxf". A name that ends in a separator
    // gives an empty string, which export_file_name refuses.
    const size_t cut = s.find_last_of("/\\");
    return CString(cut == std::string::npos ? s.c_str() : s.substr(cut + 1).c_str());
}

bool export_file_name(const CString& typed, std::string& base, std::string& ext) {
    // Only a name in the model folder: the typed name cannot lead elsewhere.
    const CString name = file_name_last_part(typed);
    if (name.IsEmpty() || name == "." || name == "..") {
        refuse_command("NG: 沒有指定檔名");
        return false;
    }
    const std::string t = name.str();
    const size_t dot = t.rfind('.');
    // A dot in first place belongs to the name: ".dxf" is all base with no extension, while
    // "a.b.dxf" splits into "a.b" and ".dxf".
    const bool plain = dot == std::string::npos || dot == 0;
    base = plain ? t : t.substr(0, dot);
    ext = plain ? "" : t.substr(dot);
    return true;
}

std::string dxf_extension(const std::string& typed_ext) {
    return lower_ascii(typed_ext) == ".dxf" ? typed_ext : ".dxf";
}

std::set<std::string> typed_name_list(const CString& text) {
    std::set<std::string> names;
    const std::string s = text.str();
    // The last item has no comma, so its end is taken as s.size(), and at then becomes size + 1
    // and ends the loop. "A, B,,A" gives A and B.
    for (size_t at = 0; at <= s.size();) {
        size_t comma = s.find(',', at);
        if (comma == std::string::npos) comma = s.size();
        std::string n = s.substr(at, comma - at);
        while (!n.empty() && n.front() == ' ') n.erase(0, 1);
        while (!n.empty() && n.back() == ' ') n.pop_back();
        if (!n.empty()) names.insert(n);
        at = comma + 1;
    }
    return names;
}

void select_all_or_invert(std::vector<long>& choices, bool all) {
    for (long& c : choices)
        if (c != 2) c = all ? 1 : !c;
}

bool may_replace_files(const std::vector<std::string>& paths, bool typed, int replace, bool named, CString& why,
                       const std::function<bool(const std::string&)>& ours) {
    why.Empty();
    std::vector<std::string> there;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        // A file this program wrote is made again, unless replace=no says
        // to keep it.
        if (ours && replace != 0 && std::filesystem::is_regular_file(path, error) && ours(path)) continue;
        there.push_back(path);
    }
    if (there.empty() || replace == 1) return true;
    // Another file is written over only when said (replace=yes, Yes).
    if (ours) named = false;
    // The message shows the first path only, with " ..." when there are more; count tells how
    // many.
    CString files;
    files.Format("%s%s", there.front().c_str(), there.size() > 1 ? " ..." : "");
    CString count;
    count.Format("%lu", static_cast<unsigned long>(there.size()));
    if (replace == 0) {
        why = "NG: 檔案已存在, 未覆蓋 (replace=no): " + files;
        return false;
    }
    // A typed run returns in this block in either case, so it never reaches the question below.
    if (typed) {
        if (named) return true;
        why = "NG: 檔案已存在: " + files + " (" + count +
              " 個); file= 指定檔名, 或 replace=yes 覆蓋";
        return false;
    }
    const CString question = "檔案已存在: " + files + " (" + count + " 個)\n是否覆蓋?";
    if (MessageService::get().ask(question.GetString(), MB_YESNO | MB_DEFBUTTON2) == IDYES) return true;
    why = "NG: 檔案已存在, 未覆蓋: " + files;
    return false;
}

bool may_write_over(const std::string& path, const std::vector<std::string>& reads, bool ours, int replace,
                    CString& why) {
    why.Empty();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return true;
    // This comes before the test of replace, so even replace=yes cannot overwrite a file the model
    // reads. equivalent compares the files themselves, so two spellings of one path still match.
    for (const std::string& read : reads) {
        if (read.empty() || !std::filesystem::equivalent(path, read, error)) continue;
        why.Format("NG: %s 是模型讀入之檔案 (分析模型或內力檔), 不可覆寫: 另指定檔名", path.c_str());
        return false;
    }
    // A device, a FIFO or a folder: the writer refuses it, naming what it is.
    if (ours || replace == 1 || !std::filesystem::is_regular_file(path, error)) return true;
    // Only a regular file that is not ours gets this far, so replace=no does not stop a model file
    // of ours from being saved again.
    if (replace == 0) {
        why.Format("NG: 檔案已存在, 未覆蓋 (replace=no): %s", path.c_str());
        return false;
    }
    CString question;
    question.Format("檔案已存在, 不是本程式之模型檔: %s\n是否覆蓋?", path.c_str());
    if (MessageService::get().ask(question.GetString(), MB_YESNO | MB_DEFBUTTON2) == IDYES) return true;
    why.Format("NG: 檔案已存在, 未覆蓋: %s (replace=yes 覆蓋)", path.c_str());
    return false;
}

}  // namespace vorn
