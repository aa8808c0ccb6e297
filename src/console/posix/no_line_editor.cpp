// A build without line editing: the terminal's own line input reads every
// line.

#include "console/posix/line_editor.h"

namespace tyurma::posix {

std::unique_ptr<LineEditor> startLineEditor(LineEditorHost&)
{
    return nullptr;
}

}  // namespace tyurma::posix
