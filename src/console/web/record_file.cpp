// The page keeps its own record, which the player saves from it; the game
// in a page is never given a file to write, and has none to open.

#include "console/record_file.h"

namespace tyurma {

std::unique_ptr<RecordFile> openRecordFile(const RecordPath& where, std::u16string& shownName, std::u16string& reason)
{
    shownName.assign(where.path.begin(), where.path.end());
    reason = u"на странице нет файлов";
    return nullptr;
}

}  // namespace tyurma
