/*
 * Answers Qt's requests for a translation from a fixed table of Chinese texts. Once an object of
 * this class is installed as a translator, Qt calls translate with a context, usually a class
 * name, and the English source text; translate looks the pair up in kTexts and returns the third
 * column. A pair without a row gives a null string, which makes Qt go on to its other translators
 * and in the end to the source text. The table is constant and the lookup changes no state.
 */
#include "standard_texts.h"

#include <cstring>
#include <utility>

namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so a row owns nothing.
struct text {
    // The same source may stand under several contexts and needs a row for each: "Cancel" is
    // listed for QPlatformTheme and again for QProgressDialog.
    const char* context;
    // Must equal Qt's source text byte for byte, with its '&', "%1" and line breaks: in
    // QFileDialog "&Open" and "Open" are two separate rows.
    const char* source;
    // UTF-8 text. A "%1" has to stay, because the name is put in after the translation, and '&'
    // marks the shortcut letter, which stands in brackets as in "存檔(&S)".
    const char* shown;
};

// Qt's own words by the class that draws them; what is not here stays as Qt has it.
constexpr text kTexts[] = {
    // The standard buttons (boxes, dialogs' button rows).
    {"QPlatformTheme", "OK", "確定"},
    {"QPlatformTheme", "Save", "存檔"},
    {"QPlatformTheme", "Save All", "全部存檔"},
    {"QPlatformTheme", "Open", "開啟"},
    {"QPlatformTheme", "&Yes", "是(&Y)"},
    {"QPlatformTheme", "Yes to &All", "全部皆是(&A)"},
    {"QPlatformTheme", "&No", "否(&N)"},
    {"QPlatformTheme", "N&o to All", "全部皆否(&O)"},
    {"QPlatformTheme", "Abort", "中止"},
    {"QPlatformTheme", "Retry", "重試"},
    {"QPlatformTheme", "Ignore", "略過"},
    {"QPlatformTheme", "Close", "關閉"},
    {"QPlatformTheme", "Cancel", "取消"},
    {"QPlatformTheme", "Discard", "捨棄"},
    {"QPlatformTheme", "Help", "說明"},
    {"QPlatformTheme", "Apply", "套用"},
    {"QPlatformTheme", "Reset", "重設"},
    {"QPlatformTheme", "Restore Defaults", "還原預設值"},
    {"QMessageBox", "Show Details...", "顯示詳細資料..."},
    {"QMessageBox", "Hide Details...", "隱藏詳細資料..."},
    {"QProgressDialog", "Cancel", "取消"},
    // The file dialog.
    {"QFileDialog", "Look in:", "查詢:"},
    {"QFileDialog", "File &name:", "檔名(&N):"},
    {"QFileDialog", "Files of type:", "檔案類型:"},
    {"QFileDialog", "&Open", "開啟(&O)"},
    {"QFileDialog", "&Save", "存檔(&S)"},
    {"QFileDialog", "&Choose", "選擇(&C)"},
    {"QFileDialog", "Open", "開啟"},
    {"QFileDialog", "Save As", "另存新檔"},
    {"QFileDialog", "Find Directory", "選擇資料夾"},
    {"QFileDialog", "Directory:", "資料夾:"},
    {"QFileDialog", "Back", "上一頁"},
    {"QFileDialog", "Go back", "上一頁"},
    {"QFileDialog", "Forward", "下一頁"},
    {"QFileDialog", "Go forward", "下一頁"},
    {"QFileDialog", "Parent Directory", "上一層資料夾"},
    {"QFileDialog", "Go to the parent directory", "上一層資料夾"},
    {"QFileDialog", "Create New Folder", "新增資料夾"},
    {"QFileDialog", "Create a New Folder", "新增資料夾"},
    {"QFileDialog", "List View", "清單"},
    {"QFileDialog", "Change to list view mode", "清單"},
    {"QFileDialog", "Detail View", "詳細資料"},
    {"QFileDialog", "Change to detail view mode", "詳細資料"},
    {"QFileDialog", "Sidebar", "側邊欄"},
    {"QFileDialog", "List of places and bookmarks", "位置與書籤"},
    {"QFileDialog", "Files", "檔案"},
    {"QFileDialog", "New Folder", "新資料夾"},
    {"QFileDialog", "&New Folder", "新增資料夾(&N)"},
    {"QFileDialog", "&Rename", "重新命名(&R)"},
    {"QFileDialog", "&Delete", "刪除(&D)"},
    {"QFileDialog", "Show &hidden files", "顯示隱藏檔(&H)"},
    {"QFileDialog", "All Files (*)", "所有檔案 (*)"},
    {"QFileDialog", "Directories", "資料夾"},
    {"QFileDialog", "Recent Places", "最近的位置"},
    {"QFileDialog", "My Computer", "電腦"},
    {"QFileDialog", "Computer", "電腦"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要取代它嗎?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\n找不到檔案。\n請確認檔名是否正確。"},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\n找不到資料夾。\n請確認資料夾名稱是否正確。"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "確定要刪除「%1」嗎?"},
    {"QFileDialog", "Could not delete directory.", "無法刪除資料夾。"},
    {"QFileSystemModel", "Name", "名稱"},
    {"QFileSystemModel", "Size", "大小"},
    {"QFileSystemModel", "Type", "類型"},
    {"QFileSystemModel", "Date Modified", "修改日期"},
    {"QFileSystemModel", "Computer", "電腦"},
    // The text fields' and the output pane's menus.
    {"QLineEdit", "&Undo", "復原(&U)"},
    {"QLineEdit", "&Redo", "重做(&R)"},
    {"QLineEdit", "Cu&t", "剪下(&T)"},
    {"QLineEdit", "&Copy", "複製(&C)"},
    {"QLineEdit", "&Paste", "貼上(&P)"},
    {"QLineEdit", "Delete", "刪除"},
    {"QLineEdit", "Select All", "全選"},
    {"QWidgetTextControl", "&Undo", "復原(&U)"},
    {"QWidgetTextControl", "&Redo", "重做(&R)"},
    {"QWidgetTextControl", "Cu&t", "剪下(&T)"},
    {"QWidgetTextControl", "&Copy", "複製(&C)"},
    {"QWidgetTextControl", "Copy &Link Location", "複製連結位置(&L)"},
    {"QWidgetTextControl", "&Paste", "貼上(&P)"},
    {"QWidgetTextControl", "Delete", "刪除"},
    {"QWidgetTextControl", "Select All", "全選"},
};

}  // namespace

// The unnamed parameters, the disambiguation and the plural count, play no part: a pair gets the
// same text whatever they are.
QString standard_texts::translate(const char* context, const char* source, const char*, int) const {
    if (!context || !source) return {};
    // The rows are compared in order and the first match wins, so a second row for the same pair
    // would have no effect.
    for (const text& t : kTexts)
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
            return QString::fromUtf8(t.shown);
    return {};
}
