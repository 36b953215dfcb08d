#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unJournalCsv.h"

namespace {

std::vector<std::string> Lines(const std::string& csv) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace

// One row per action, its UTC time written out (also across a leap day and before 1970), which
// hand did it, and what the bench showed: the words and lamps spaced so a spreadsheet keeps them
// as text, quotes doubled and a line break kept in its quoted field.
TEST(JournalCsv, OneRowPerAction) {
    TObservation seen{3, 2, "1010", "0110", "1.0", {"Перв. код : \"1010\"", "Хэм. расст. : 2"}};
    const std::vector<TJournalEntry> entries = {
        {{951782400123, TActionKind::PressKey, "K211", TMouseButton::Left, TInputSource::Keyboard},
         seen},
        {{-1, TActionKind::TurnSwitch, "S41", TMouseButton::Right, TInputSource::Mouse}, {}},
        {{1798416000000, TActionKind::Check, "", TMouseButton::Left, TInputSource::Mouse}, {}},
    };
    const std::vector<std::string> lines = Lines(JournalCsv(entries));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("\xEF\xBB\xBFВремя (UTC),Действие,", 0), 0u);
    EXPECT_EQ(lines[1],
              "2000-02-29 00:00:00.123,нажата клавиша,K211,клавиатура,3,2,1 0 1 0,0 1 1 0,1 . 0,"
              "\"Перв. код : \"\"1010\"\"\nХэм. расст. : 2\"");
    EXPECT_EQ(lines[2], "1969-12-31 23:59:59.999,переключатель назад,S41,мышь");
    EXPECT_EQ(lines[3], "2026-12-28 00:00:00.000,«Проверить»,,");
}
