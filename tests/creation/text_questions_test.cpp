// The questions of a template's text as a copy asks them, found wherever the
// text puts them: across the blocks a first look reads, in every encoding a
// copy expands.
#include "creation/text_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/snapshot_builder.h"
#include "support/temp_dir.h"
#include "support/utf16_bytes.h"

using namespace seedcraft;

namespace {

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

std::string Bytes(const std::u16string& text, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8: return std::string(text.begin(), text.end());  // ASCII only
        case Encoding::Utf16LittleEndian: return "\xFF\xFE" + test::Utf16Bytes(text, false);
        case Encoding::Utf16BigEndian: return "\xFE\xFF" + test::Utf16Bytes(text, true);
    }
    return {};
}

std::vector<std::u16string> Labels(const std::vector<Question>& questions) {
    std::vector<std::u16string> labels;
    for (const Question& question : questions) labels.push_back(question.label);
    return labels;
}

TEST(TextQuestions, FoundWhereverTheirSignFallsInTheText) {
    test::TempDir dir;
    const SnapshotRef snapshot = test::SnapshotBuilder().Build();
    // The first look reads 64 KiB at a time: a question's "%" and its sign
    // fall on either side of that edge, or a byte before or after it.
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16LittleEndian, Encoding::Utf16BigEndian}) {
        const std::size_t unit = encoding == Encoding::Utf8 ? 1 : 2;
        const std::size_t mark = encoding == Encoding::Utf8 ? 0 : 2;
        for (std::size_t percentAt = 65536 - 4; percentAt <= 65536 + 2; ++percentAt) {
            if ((percentAt - mark) % unit != 0) continue;
            for (const char16_t sign : {u'?', u'@'}) {
                const std::size_t before = (percentAt - mark) / unit;
                const std::u16string text = std::u16string(before, u'x') + u"%" + sign + u"Client%, 100% sure";
                const std::u16string path = test::ToU16(dir.Write("t.txt", Bytes(text, encoding)));
                EXPECT_EQ(Labels(QuestionsOfText(path, u"", snapshot, true)), std::vector<std::u16string>{u"Client"})
                    << "encoding " << static_cast<int>(encoding) << ", '%' at byte " << percentAt;
            }
        }
    }
    // Percent signs without a question's sign after them ask nothing.
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16LittleEndian, Encoding::Utf16BigEndian}) {
        const std::u16string path =
            test::ToU16(dir.Write("none.txt", Bytes(u"50% off, %USERNAME%, 100%" + std::u16string(70000, u'%'), encoding)));
        EXPECT_TRUE(QuestionsOfText(path, u"", snapshot, true).empty()) << static_cast<int>(encoding);
    }
}

}  // namespace
