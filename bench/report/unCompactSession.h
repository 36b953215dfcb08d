#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "unReportFile.h"

// A lab session as a course site keeps a learner's state between launches: a few thousand plain
// characters (letters, digits, '-', '_', '.') that no site mangles. It holds the report's title,
// the cells the student typed, the marks and the variant, and the journal's actions alone: the
// bench shows again every observation when they are replayed, so none is written.

// What a SCORM run-time keeps of a learner's state (cmi.suspend_data): SCORM 1.2 and 2004.
inline constexpr std::size_t kRoomScorm12 = 4096;
inline constexpr std::size_t kRoomScorm2004 = 64000;

struct TCompactSession {
    std::string text;
    // The journal did not fit the room and was left out: the report, its observed cells and its
    // marks are kept instead, and the student is told (kJournalLeftOut).
    bool journalLeftOut = false;
};

// The session in at most `room` characters when its journal fits, else without the journal.
// The report itself always goes, whatever its length: a report too long even alone (pages of
// free text) is written whole, and the caller finds it over the room.
TCompactSession WriteCompactSession(const TReportFile& file, std::size_t room);

// Reads it back into `file`, its journal's observations replayed. Empty on success; else a
// Russian message naming what is wrong, and `file` and `journalLeftOut` are left as they were.
// What is read passes the same checks as a report's file.
std::string ReadCompactSession(std::string_view text, TReportFile& file, bool& journalLeftOut);

inline constexpr std::string_view kJournalLeftOut =
    "Журнал действий слишком длинный для хранилища сайта курса: сайт хранит отчёт и отметки без "
    "журнала. Сохраните отчёт в файл (Файл → Сохранить): в файле журнал полный.";
// Said when such a session is taken up again.
inline constexpr std::string_view kJournalNotKept =
    "Сайт курса хранил этот отчёт без журнала действий: отметки те, что сайт уже получил, а "
    "показания стенда не подтверждены журналом. Полный журнал — в сохранённом вами файле.";

// What a course site is told after «Проверить»: the score (right typed cells over the variant's
// typed cells), whether every task is done, and each marked cell with the student's answer.
struct TCellAnswer {
    std::string id;
    std::string answer;
    bool right = false;
    bool operator==(const TCellAnswer&) const = default;
};
struct TSiteMarks {
    int right = 0;
    int typed = 0;
    bool complete = false;
    std::vector<TCellAnswer> answers;  // in the forms' reading order
};
TSiteMarks SiteMarks(const TReport& report);

// The variant a course's activity gives, from its launch data ("variant=7", "variant=learner",
// "variant=choice"; pairs joined by '&' or ';'): a fixed one, one drawn from the learner's id,
// the same on every launch, or 0 for the student's own choice (also for no or unknown data).
int LaunchVariant(std::string_view launchData, std::string_view learnerId);
