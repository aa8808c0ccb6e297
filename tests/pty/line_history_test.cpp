// The history of commands in the line editor: a line of only blanks is
// never entered, so that Up goes past it to the commands typed around it.

#include <string>
#include <vector>

#include "probe.h"

namespace {

using namespace pty;

TEST(LineHistory, ABlankLineIsNeverEntered)
{
    if (!TYURMA_LINE_EDITING_BUILT) {
        GTEST_SKIP() << "built without line editing";
    }
    // The Tab key inserts nothing in the editor: the blanks it can hold are
    // spaces, with tabs pressed among them.
    const struct {
        const char* name;
        std::string blank;
    } cases[] = {
        {"one space", " "},
        {"spaces", "    "},
        {"spaces with tabs pressed", " \t \t  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        ASSERT_TRUE(probe.program().started());
        ASSERT_EQ(probe.enter("осмотри"), "осмотри") << probe.program().output();
        ASSERT_EQ(probe.enter("иди на юг"), "иди на юг") << probe.program().output();
        const auto blank = probe.enter(c.blank);
        ASSERT_TRUE(blank) << probe.program().output();
        EXPECT_EQ(blank->find_first_not_of(" \t"), std::string::npos) << *blank;
        // Up recalls the last command, Up twice the one before it.
        EXPECT_EQ(probe.enter(kUp), "иди на юг") << probe.program().output();
        EXPECT_EQ(probe.enter(kUp + kUp), "осмотри") << probe.program().output();
    }
}

}  // namespace
