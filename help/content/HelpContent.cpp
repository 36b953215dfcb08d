#include "HelpContent.h"

#include <stdexcept>

#include "unElements.h"
#include "unKernel.h"

std::vector<uint8_t> CodeWords(int codeType) {
    std::vector<uint8_t> words;
    if (codeType == ctConstantWeight) {
        for (unsigned w = 0; w < 32; ++w)
            if (!IsWeightNotTwo(uint8_t(w))) words.push_back(uint8_t(w));
        return words;
    }
    const int k = InfoLength(codeType);
    for (unsigned info = 0; info < (1u << k); ++info) {
        const auto i = uint8_t(info);
        switch (codeType) {
            case ctParity:
                words.push_back(EncodeParity(i));
                break;
            case ctRepetition:
                words.push_back(EncodeRepetition(i));
                break;
            case ctRepetitionInverted:
                words.push_back(EncodeRepetitionInverted(i));
                break;
            case ctCorrelation:
                words.push_back(EncodeCorrelation(i));
                break;
            case ctHammingNonSystematic:
                words.push_back(EncodeHammingNonSystematic(i));
                break;
            case ctHammingSystematic:
                words.push_back(EncodeHammingSystematic(i));
                break;
            default:
                throw std::invalid_argument("no such code");
        }
    }
    return words;
}

uint8_t CheckWord(int codeType, uint8_t word) {
    switch (codeType) {
        case ctParity:
            return SyndromeParity(word);
        case ctRepetition:
            return SyndromeRepetition(word);
        case ctRepetitionInverted:
            return SyndromeRepetitionInverted(word);
        case ctCorrelation:
            return SyndromeCorrelation(word);
        case ctConstantWeight:
            return IsWeightNotTwo(word) ? 1 : 0;
        case ctHammingNonSystematic:
            return SyndromeHammingNonSystematic(word);
        case ctHammingSystematic:
            return SyndromeHammingSystematic(word);
        default:
            throw std::invalid_argument("no such code");
    }
}

std::vector<std::string> SymbolNames(int codeType) {
    switch (codeType) {
        case ctParity:
            return {"a1", "a2", "a3", "b1"};
        case ctRepetition:
        case ctRepetitionInverted:
            return {"a1", "a2", "a3", "b1", "b2", "b3"};
        case ctCorrelation:
            return {"a1", "b1", "a2", "b2", "a3", "b3"};
        case ctConstantWeight:
            return {"a1", "a2", "a3", "a4", "a5"};
        case ctHammingNonSystematic:
            return {"b1", "b2", "a1", "b3", "a2", "a3", "a4"};
        case ctHammingSystematic:
            return {"a1", "a2", "a3", "a4", "b1", "b2", "b3"};
        default:
            throw std::invalid_argument("no such code");
    }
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
    const bool hamming = codeType == ctHammingNonSystematic || codeType == ctHammingSystematic;
    const int n = CodeLength(codeType);
    const std::vector<uint8_t> words = CodeWords(codeType);

    const auto outcome = [&](uint8_t sent, uint8_t error) {
        const auto received = uint8_t(sent ^ error);
        const uint8_t syndrome = CheckWord(codeType, received);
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

int TMemoryPanel::Tag(std::string_view name) const {
    const auto it = tags_.find(name);
    return it == tags_.end() ? 0 : it->second;
}

void TMemoryPanel::SetTag(std::string_view name, int tag) { tags_[std::string(name)] = tag; }

void TMemoryPanel::SetVisible(std::string_view name, bool visible) {
    if (visible)
        visible_.insert(std::string(name));
    else if (const auto it = visible_.find(name); it != visible_.end())
        visible_.erase(it);
}

bool TMemoryPanel::Visible(std::string_view name) const { return visible_.contains(name); }

void TurnBench(TMemoryPanel& panel, int codeType, int mode) {
    SetupElements(panel);
    ConfigureBench(panel);
    while (panel.Tag("S41") < codeType) PressSwitch(panel, "S41", TMouseButton::Left);
    while (panel.Tag("S42") < mode) PressSwitch(panel, "S42", TMouseButton::Left);
}

void ClickKey(TMemoryPanel& panel, std::string_view key) {
    PressKey(panel, key);
    ReleaseKey(panel, key);
}

namespace {
uint8_t ReadLamps(const TMemoryPanel& panel, const std::vector<std::string>& lamps) {
    unsigned word = 0;
    for (const std::string& lamp : lamps) word = word << 1 | (panel.Tag(lamp) != 0);
    return uint8_t(word);
}
}  // namespace

std::map<uint8_t, uint8_t> LocatedSymbols(int codeType) {
    std::map<uint8_t, uint8_t> located;
    for (int position = 0; position <= 7; ++position) {
        TMemoryPanel panel;
        TurnBench(panel, codeType, mdErrorSyndrome);
        if (position != 0) ClickKey(panel, "K22" + std::to_string(position));
        const uint8_t syndrome = ReadLamps(panel, {"L131", "L132", "L133"});
        located[syndrome] =
            ReadLamps(panel, {"L231", "L232", "L233", "L134", "L135", "L136", "L137"});
    }
    return located;
}
