#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "HelpHtml.h"
#include "HelpParts.h"
#include "unElements.h"
#include "unKernel.h"
#include "unLayout.h"
#include "unPanelWords.h"
#include "unPictureData.h"

// The bench as the student sees it: the boards of a pair, the lamps and the display, and the
// worked examples played on the bench logic.
namespace manual {

// ---- the bench as the student sees it --------------------------------------------------------

// The caption the board prints for the picture it shows, on one line; empty for a plate without
// a caption (a syndrome rule) or a board without one.
std::string BoardCaption(std::string_view board, int tag) {
    std::string caption(::BoardCaption(board, tag));
    std::replace(caption.begin(), caption.end(), '\n', ' ');
    return caption;
}

// The shown lamps or keys that stand on a board, left to right, where the panel has put them.
std::vector<std::string> ElementsOn(const TPanelModel& panel, std::string_view board,
                                    TElementKind kind) {
    const TBenchPair pair = PairOf(panel);
    std::vector<const TElementPlace*> found;
    for (const TElementPlace& place : kMainLayout)
        if (place.kind == kind && panel.Visible(place.name) && BoardOf(place.name, pair) == board)
            found.push_back(&place);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto* a, const auto* b) { return a->left < b->left; });
    std::vector<std::string> names;
    for (const TElementPlace* place : found) names.emplace_back(place->name);
    return names;
}

// "L111–L116", "L231–L233, L134–L137": runs of names whose last digit counts up by one.
std::string NameRanges(const std::vector<std::string>& names, bool bold = true) {
    const auto name = [bold](const std::string& n) { return bold ? "<b>" + n + "</b>" : n; };
    std::string text;
    for (std::size_t i = 0; i < names.size();) {
        std::size_t j = i;
        while (j + 1 < names.size() && names[j + 1].size() == names[j].size() &&
               names[j + 1].substr(0, names[j].size() - 1) ==
                   names[j].substr(0, names[j].size() - 1) &&
               names[j + 1].back() == names[j].back() + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + name(names[i]);
        if (j > i) text += (j == i + 1 ? ", " : "–") + name(names[j]);
        i = j + 1;
    }
    return text;
}

// The lamps of every board in use, a row a board, as a table whose rows a screen reader names.
std::string LampRows(const TPanelModel& panel, const std::string& caption) {
    std::string html = "<table class=\"lamps\" cellpadding=\"3\" cellspacing=\"2\">\n<caption>" +
                       caption + "</caption>\n";
    for (std::string_view board : kRowBoards) {
        if (!panel.Visible(board)) continue;
        std::string cells;
        for (const std::string& lamp : ElementsOn(panel, board, TElementKind::Lamp)) {
            const bool lit = panel.Tag(lamp) != 0;
            cells += std::string("<td align=\"center\" width=\"22\" bgcolor=\"") +
                     (lit ? "#FFD21F" : "#5A5A5A") + "\"><font color=\"" +
                     (lit ? "#000000" : "#FFFFFF") + "\"><tt>" + (lit ? "1" : "0") +
                     "</tt></font></td>";
        }
        if (cells.empty()) continue;
        html += "<tr><th scope=\"row\" align=\"left\">" +
                Esc(BoardCaption(board, panel.Tag(board))) + "</th>" + cells + "</tr>\n";
    }
    return html + "</table>\n";
}

// The display's lines without <pre>, which CHM viewers set off by an empty line: a line a
// <br>, and a run of spaces that aligns the colons kept by no-break spaces.
std::string DisplayLinesHtml(const std::string& text) {
    std::string html;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            html += "<br>\n";
            ++i;
        } else if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
            for (; i < text.size() && text[i] == ' '; ++i) html += "&nbsp;";
        } else {
            html += Esc(text.substr(i, 1));
            ++i;
        }
    }
    return html;
}

std::string DisplayBox(const std::string& text) {
    std::vector<std::string> lines = DisplayLines(text);
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) shown += (i == 0 ? "" : "\n") + lines[i];
    return "<table class=\"display\" role=\"presentation\" bgcolor=\"#C8D2DB\" border=\"1\" "
           "cellpadding=\"8\" cellspacing=\"0\"><tr><td nowrap><tt><b>" +
           DisplayLinesHtml(shown) + "</b></tt></td></tr></table>\n";
}

TPanelModel BenchAt(int code, int mode) {
    TPanelModel panel;
    TurnBenchTo(panel, code, mode);
    return panel;
}

// "K211", "K211 и K213", "B12, B13 и B22", as plain text.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " и " : ", ") + names[i];
    return text;
}

// The same with the names in bold.
std::string NameList(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " и " : ", ") + ("<b>" + names[i] + "</b>");
    return text;
}

// What the panel shows for a pair: every board in use with its caption, lamps and keys.
std::string PairBoards(int code, int mode) {
    const TPanelModel panel = BenchAt(code, mode);
    std::string html = TableStart("Платы, лампы и клавиши в опыте " + std::to_string(mode) +
                                  " с кодом " + std::to_string(code)) +
                       "<tr>" + ColumnHeader("Плата") + ColumnHeader("Надпись на плате") +
                       ColumnHeader("Лампы") + ColumnHeader("Клавиши") + "</tr>\n";
    for (std::string_view board : kRowBoards) {
        if (!panel.Visible(board)) continue;
        std::string caption = Esc(BoardCaption(board, panel.Tag(board)));
        if (caption.empty())
            caption = "правило вычисления синдрома (ламп нет)";
        else
            caption = "«" + caption + "»";
        const std::string lamps = NameRanges(ElementsOn(panel, board, TElementKind::Lamp));
        const std::string keys = NameRanges(ElementsOn(panel, board, TElementKind::Key));
        html += "<tr>" + RowHeader(std::string(board)) + "<td>" + caption + "</td><td>" +
                (lamps.empty() ? "—" : lamps) + "</td><td>" + (keys.empty() ? "—" : keys) +
                "</td></tr>\n";
    }
    if (panel.Visible("B3")) {
        // The work sheet lies over the boards it hides.
        const TElementPlace& sheet = PlaceOf("B3");
        std::vector<std::string> covered;
        for (std::string_view board : kRowBoards) {
            const TElementPlace& b = PlaceOf(board);
            if (b.left >= sheet.left && b.left + b.width <= sheet.left + sheet.width &&
                b.top >= sheet.top && b.top + b.height <= sheet.top + sheet.height)
                covered.emplace_back(board);
        }
        html += "<tr>" + RowHeader("B3") + "<td>рабочий лист кода " + std::to_string(code) +
                " (закрывает платы " + NameList(covered) + ")</td><td>—</td><td>—</td></tr>\n";
    }
    return html + "</table>\n";
}

// The board a key stands on.
std::string BoardOf(const TPanelModel& panel, const std::string& key) {
    for (std::string_view board : kRowBoards)
        for (const std::string& k : ElementsOn(panel, board, TElementKind::Key))
            if (k == key) return std::string(board);
    throw THelpError(key + " stands on no board");
}

std::string Picture(const std::string& file, const std::string& alt) {
    return "<p><img src=\"" + file + "\" alt=\"" + Esc(alt) + "\"></p>\n";
}

// The lamps lit on every board in use, for the alternative text of a picture of the panel.
std::string LitLamps(const TPanelModel& panel) {
    std::string text;
    for (std::string_view board : kRowBoards) {
        if (!panel.Visible(board)) continue;
        const std::vector<std::string> lamps = ElementsOn(panel, board, TElementKind::Lamp);
        if (lamps.empty()) continue;
        std::vector<std::string> lit;
        for (const std::string& lamp : lamps)
            if (panel.Tag(lamp) != 0) lit.push_back(lamp);
        text += (text.empty() ? "" : "; ") + BoardCaption(board, panel.Tag(board)) + ": ";
        if (lit.empty()) {
            text += "все лампы тёмные";
        } else {
            text += lit.size() == 1 ? "горит " : "горят ";
            for (std::size_t i = 0; i < lit.size(); ++i) text += (i == 0 ? "" : ", ") + lit[i];
        }
    }
    return text;
}

// Formula lines of a plate in plain words, for a picture's alternative text: the scripts run into
// the line, the signs are read as the pages' own signs are read, an indented line goes on the one
// above it, and a dash keeps to the word before it as on the pages.
std::string PlainFormulas(const QStringList& lines) {
    QString text;
    for (QString line : lines) {
        const bool indented = line.startsWith(u'\t');
        line.replace(QRegularExpression(QStringLiteral("~\\{([^}]*)\\}")), QStringLiteral("¬\\1"));
        line.replace(QRegularExpression(QStringLiteral("~(.)")), QStringLiteral("¬\\1"));
        line.replace(QRegularExpression(QStringLiteral("[_{}]")), QString());
        line.replace(u'^', QStringLiteral(" в степени "));
        line.replace(u'|', u' ');
        line.replace(QStringLiteral("⊕"), QStringLiteral("плюс по модулю 2"));
        line.replace(QStringLiteral("¬"), QStringLiteral("инверсия "));
        line = line.simplified();
        line.replace(QStringLiteral(" –"), QStringLiteral("\u00A0–"));
        if (!text.isEmpty()) text += indented ? QStringLiteral(" ") : QStringLiteral("; ");
        text += line;
    }
    return text.toStdString();
}

// The plates that print a syndrome rule and have no lamps, for the alternative text: the rule
// read from the plate's own lines, so the words and the picture cannot part.
std::string RulePlates(const TPanelModel& panel) {
    static constexpr std::array<const char*, 3> column = {"Слева", "Посередине", "Справа"};
    std::string text;
    for (std::string_view board : kRowBoards) {
        if (!board.starts_with("B2") || !panel.Visible(board)) continue;
        const QStringList rule = SyndromeRuleLines(panel.Tag(board));
        if (rule.isEmpty()) continue;
        text += std::string(" ") + column[std::size_t(board.back() - '1')] +
                " в нижнем ряду плата с правилом вычисления синдрома, без ламп: " +
                PlainFormulas(rule) + ".";
    }
    return text;
}

// What the work sheet B3 prints, in words for the picture's alternative text: its rows, its
// columns and the notes beside the table, formulas written out plainly.
std::string WorkSheetText(int code) {
    const TWorkSheet sheet = WorkSheet(code);
    QStringList rows;
    for (int message : sheet.messages)
        if (message != kDotsRow) rows << QString::number(message);
    return "Справа рабочий лист B3: таблица сообщений " + rows.join(u", ").toStdString() +
           (sheet.messages.contains(kDotsRow) ? " (с пропусками)" : "") + " с символами " +
           (sheet.infoSymbols.isEmpty()
                ? std::string()
                : "первичного кода " + sheet.infoSymbols.join(u' ').toStdString() + " и ") +
           "кодового слова " + sheet.codeSymbols.join(u' ').toStdString() +
           ", клетки кодовых слов пустые, со знаком вопроса; рядом с таблицей: " +
           PlainFormulas(sheet.notes) + ".";
}

std::string Example(int code, int mode, const std::vector<std::vector<std::string>>& groups,
                    std::vector<THelpPicture>* pictures) {
    std::string file = "ex" + std::to_string(mode) + std::to_string(code);
    for (const std::vector<std::string>& group : groups)
        for (const std::string& key : group) file += "-" + std::to_string(KeyNumber(key));
    const std::vector<TExampleStep> steps = PlayExample(code, mode, groups);
    const TPanelModel& start = steps.front().panel;
    std::string html = "<h3>Шаг 1</h3>\n<p>Установите переключатель <b>S41</b> в положение " +
                       std::to_string(code) + " («" + Esc(CodeTypeName(code)) +
                       "»), а переключатель <b>S42</b> — в положение " + std::to_string(mode) +
                       " («" + Esc(BenchModeName(mode)) + "»). Заголовок окна: «" +
                       Esc(start.caption) + "». Стенд в начальном состоянии:</p>\n" +
                       LampRows(start, "Лампы в начале опыта") + DisplayBox(start.display);
    std::vector<std::string> pressed;
    std::map<std::string, int> presses;
    for (std::size_t s = 1; s < steps.size(); ++s) {
        const TExampleStep& step = steps[s];
        const std::string board = BoardOf(steps[s - 1].panel, step.keys.front());
        html += "<h3>Шаг " + std::to_string(s + 1) + "</h3>\n<p>Нажмите клавиш" +
                (step.keys.size() == 1 ? "у " : "и ") + NameList(step.keys) + " (плата «" +
                Esc(BoardCaption(board, step.panel.Tag(board))) + "»).";
        for (const std::string& warning : step.warnings)
            html += " Стенд не принимает нажатие: появляется окно «ВНИМАНИЕ!!!» с текстом «" +
                    Esc(warning) + "», лампа не загорается.";
        html += " Стенд показывает:</p>\n" +
                LampRows(step.panel, "Лампы после шага " + std::to_string(s + 1)) +
                DisplayBox(step.panel.display);
        for (const std::string& key : step.keys)
            if (std::find(pressed.begin(), pressed.end(), key) == pressed.end())
                pressed.push_back(key);
    }
    // The presses the bench took: played one key a step, a press that brought up a warning box
    // was refused and changed nothing.
    std::map<std::string, int> refused;
    {
        std::vector<std::vector<std::string>> single;
        for (const std::vector<std::string>& group : groups)
            for (const std::string& key : group) single.push_back({key});
        const std::vector<TExampleStep> one = PlayExample(code, mode, single);
        for (std::size_t s = 1; s < one.size(); ++s)
            ++(one[s].warnings.empty() ? presses : refused)[one[s].keys.front()];
    }
    file += ".png";
    const TPanelModel& end = steps.back().panel;
    if (pictures) pictures->push_back({THelpPicture::TKind::Panel, file, end, pressed});
    // A ringed key pressed more than once leaves its lamp as the picture does not suggest: say
    // why, or the picture puzzles.
    std::string twice;
    const auto times = [](int count) {
        return count == 2 ? std::string("дважды") : Plural(count, "раз", "раза", "раз");
    };
    for (const std::string& key : pressed) {
        const std::string lamp = "L" + key.substr(1);
        if (refused[key] > 0) {
            twice += " Клавиша <b>" + key + "</b> нажата " + times(presses[key] + refused[key]) +
                     "; " +
                     (refused[key] == 1 ? std::string("одно нажатие")
                                        : Plural(refused[key], "нажатие", "нажатия", "нажатий")) +
                     " стенд не принял.";
        } else if (presses[key] >= 2 && presses[key] % 2 == 0) {
            twice +=
                " Клавиша <b>" + key + "</b> нажата " + times(presses[key]) +
                (end.Visible(lamp) && end.Tag(lamp) == 0 ? ", поэтому лампа над ней снова не горит."
                                                         : ": второе нажатие отменило первое.");
        }
    }
    html +=
        "<p>Так выглядит верхняя половина панели после последнего шага; нажатые в примере "
        "клавиши обведены красным." +
        twice + "</p>\n" +
        Picture(file, "Верхняя половина панели после примера (" + std::string(CodeTypeName(code)) +
                          ", опыт " + std::to_string(mode) + "). " + LitLamps(end) + "." +
                          RulePlates(end) + " Обведены клавиши " + JoinNames(pressed) + "." +
                          (mode == mdCorrectiveCode ? " " + WorkSheetText(code) : std::string()));
    return html;
}

// Every element shown with its name: the bench in the pair where most of them are in use, and
// the key K215 that only the constant-weight code shows.
std::string PanelNames(std::vector<THelpPicture>* pictures) {
    TPanelModel panel = BenchAt(ctHammingNonSystematic, mdErrorSyndrome);
    panel.SetVisible("K215", true);
    panel.ShowOnDisplay({});  // the name D5 takes its place
    if (pictures)
        pictures->push_back({THelpPicture::TKind::PanelNames, "panel-names.png", panel, {}});
    std::vector<std::string> lamps, keys;
    for (std::string_view board : kRowBoards) {
        for (const std::string& lamp : ElementsOn(panel, board, TElementKind::Lamp))
            lamps.push_back(lamp);
        for (const std::string& key : ElementsOn(panel, board, TElementKind::Key))
            keys.push_back(key);
    }
    return Picture("panel-names.png",
                   "Лицевая панель в опыте «" + std::string(BenchModeName(mdErrorSyndrome)) +
                       "» с кодом «" + CodeTypeName(ctHammingNonSystematic) +
                       "» и с клавишей K215; на каждом элементе написано его имя: лампы " +
                       NameRanges(lamps, false) + ", клавиши " + NameRanges(keys, false) +
                       ", переключатели S41 и S42, дисплей D5, клавиши K61 и K62");
}

}  // namespace manual
