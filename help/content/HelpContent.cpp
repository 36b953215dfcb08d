#include "HelpContent.h"

#include <stdexcept>

#include "unElements.h"
#include "unKernel.h"

std::vector<uint8_t> CodeWords(int codeType) {
    if (CodeLength(codeType) == 0) throw std::invalid_argument("no such code");
    std::vector<uint8_t> words;
    if (codeType == ctConstantWeight) {
        for (unsigned w = 0; w < 32; ++w)
            if (!IsWeightNotTwo(uint8_t(w))) words.push_back(uint8_t(w));
        return words;
    }
    for (unsigned info = 0; info < (1u << InfoLength(codeType)); ++info)
        words.push_back(Encode(codeType, uint8_t(info)));
    return words;
}

TCodeParams CodeParams(int codeType) {
    TCodeParams p;
    p.n = CodeLength(codeType);
    p.k = codeType == ctConstantWeight ? 0 : InfoLength(codeType);
    p.r = p.k != 0 ? p.n - p.k : 0;
    const std::vector<uint8_t> words = CodeWords(codeType);
    p.N = int(words.size());
    p.N0 = 1 << p.n;
    p.d = p.n + 1;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (const int distance = CountOnes(uint8_t(words[i] ^ words[j])); distance < p.d) {
                p.d = distance;
                p.dFirst = words[i];
                p.dSecond = words[j];
            }
    return p;
}

TErrorTable CountErrors(int codeType, const std::map<uint8_t, uint8_t>& located) {
    const bool hamming = IsHammingCode(codeType);
    const int n = CodeLength(codeType);
    const std::vector<uint8_t> words = CodeWords(codeType);

    const auto outcome = [&](uint8_t sent, uint8_t error) {
        const auto received = uint8_t(sent ^ error);
        const uint8_t syndrome = Syndrome(codeType, received);
        if (syndrome == 0) return TOutcome::Undetected;
        if (!hamming) return TOutcome::Detected;
        const auto corrected = uint8_t(received ^ located.at(syndrome));
        return corrected == sent ? TOutcome::Corrected : TOutcome::WronglyCorrected;
    };

    TErrorTable table;
    for (unsigned e = 1; e < (1u << n); ++e)
        for (uint8_t sent : words)
            if (outcome(sent, uint8_t(e)) != outcome(words.front(), uint8_t(e)))
                table.dependsOnWord = true;
    // The correlation code's check is not linear; there the count runs over the words too.
    table.overWords =
        table.dependsOnWord || codeType == ctCorrelation || codeType == ctConstantWeight;

    table.rows.resize(std::size_t(n));
    for (int w = 1; w <= n; ++w) table.rows[std::size_t(w - 1)].weight = w;
    for (unsigned e = 1; e < (1u << n); ++e) {
        const auto error = uint8_t(e);
        TWeightCounts& row = table.rows[std::size_t(CountOnes(error) - 1)];
        const std::vector<uint8_t> sent =
            table.overWords ? words : std::vector<uint8_t>{words.front()};
        for (uint8_t word : sent) {
            ++row.cases;
            switch (outcome(word, error)) {
                case TOutcome::Undetected:
                    ++row.undetected;
                    break;
                case TOutcome::Detected:
                    ++row.detected;
                    break;
                case TOutcome::Corrected:
                    ++row.detected, ++row.corrected;
                    break;
                case TOutcome::WronglyCorrected:
                    ++row.detected, ++row.wronglyCorrected;
                    break;
            }
        }
    }
    return table;
}

namespace {
uint8_t ReadLamps(const TPanelModel& panel, const std::vector<std::string>& lamps) {
    unsigned word = 0;
    for (const std::string& lamp : lamps) word = word << 1 | (panel.Tag(lamp) != 0);
    return uint8_t(word);
}
}  // namespace

std::map<uint8_t, uint8_t> LocatedSymbols(int codeType) {
    std::map<uint8_t, uint8_t> located;
    for (int position = 0; position <= 7; ++position) {
        TPanelModel panel;
        TurnBenchTo(panel, codeType, mdErrorSyndrome);
        if (position != 0) ClickKey(panel, "K22" + std::to_string(position));
        const uint8_t syndrome = ReadLamps(panel, {"L131", "L132", "L133"});
        located[syndrome] =
            ReadLamps(panel, {"L231", "L232", "L233", "L134", "L135", "L136", "L137"});
    }
    return located;
}
