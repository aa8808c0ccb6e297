#include "console/transcript.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tyurma {
namespace {

// A file that keeps what it was given, with the line end of a platform.
class KeptFile final : public RecordFile {
public:
    KeptFile(std::string& bytes, std::string lineEnd) : bytes_(bytes), lineEnd_(std::move(lineEnd)) {}
    void add(std::string_view bytes) override { bytes_ += bytes; }
    void flush() override {}
    bool failed() const override { return false; }
    std::u16string failure() const override { return {}; }
    std::u16string shownName() const override { return u"kept"; }
    std::string_view lineEnd() const override { return lineEnd_; }

private:
    std::string& bytes_;
    std::string lineEnd_;
};

// One step of the console: text written ("w"), a clear ("c"), a line taken
// whole ("l") or a long line taken without its end ("o"), its end ("e").
struct Step {
    char what;
    std::u16string text;
};

struct RecordCase {
    const char* name;
    std::vector<Step> steps;
    std::string record;
};

std::string recordOf(const std::vector<Step>& steps, const std::string& lineEnd)
{
    std::string bytes;
    Transcript record(std::make_unique<KeptFile>(bytes, lineEnd));
    for (const Step& step : steps) {
        switch (step.what) {
        case 'w': record.written(step.text); break;
        case 'c': record.cleared(); break;
        case 'l': record.lineTaken(step.text, true); break;
        case 'o': record.lineTaken(step.text, false); break;
        case 'e': record.lineEnded(); break;
        }
    }
    record.flush();
    return bytes;
}

TEST(Transcript, KeepsPagesAndLinesAsTheRulesSay)
{
    const RecordCase cases[] = {
        {"no form feed before the first screen", {{'c', u""}, {'w', u"один\n"}}, "один\n"},
        {"a form feed directly before the next screen's text",
         {{'w', u"а\n"}, {'c', u""}, {'w', u"б"}},
         "а\n\fб"},
        {"clears with nothing between make one page break",
         {{'w', u"а\n"}, {'c', u""}, {'c', u""}, {'c', u""}, {'w', u"б\n"}},
         "а\n\fб\n"},
        {"a clear at the very end leaves nothing", {{'w', u"а\n"}, {'c', u""}}, "а\n"},
        {"empty text starts no page", {{'w', u"а\n"}, {'c', u""}, {'w', u""}, {'c', u""}, {'w', u"б"}}, "а\n\fб"},
        {"a typed line with its line end, where it was taken",
         {{'w', u"------> "}, {'l', u"иди"}, {'w', u"\n"}},
         "------> иди\n\n"},
        {"a long line gets its end when it comes",
         {{'o', u"начало"}, {'w', u"ответ"}, {'e', u""}},
         "началоответ\n"},
        {"a lone surrogate is no character", {{'l', std::u16string(1, char16_t{0xD800})}}, "\xEF\xBF\xBD\n"},
        {"a character beyond the BMP", {{'w', u"\U0001F600"}}, "\xF0\x9F\x98\x80"},
        {"a typed line keeps no control character but the tab",
         {{'w', u"> "}, {'l', u"\fи\aди\b\x7f\tна\x1b[A\r\x01"}, {'o', u"се\x0cвер"}, {'e', u""}},
         "> иди\tна[A\nсевер\n"},
    };
    for (const RecordCase& c : cases) {
        EXPECT_EQ(recordOf(c.steps, "\n"), c.record) << c.name;
        // The same record on Windows, each line end CR LF.
        std::string crlf;
        for (const char byte : c.record) {
            if (byte == '\n') {
                crlf += '\r';
            }
            crlf += byte;
        }
        EXPECT_EQ(recordOf(c.steps, "\r\n"), crlf) << c.name << " (CR LF)";
    }
}

}  // namespace
}  // namespace tyurma
